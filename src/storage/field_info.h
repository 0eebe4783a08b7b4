#pragma once

#include <QList>
#include <QString>

namespace zorvex {

enum class FieldType { Text, Integer, Floating, Currency, Date, Memo };

// One field of a table as the program sees it: name, type and size (characters for text).
struct FieldInfo {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;
    QString declaredType;

    bool isNumeric() const { return type == FieldType::Integer || type == FieldType::Floating || type == FieldType::Currency; }
};

using FieldList = QList<FieldInfo>;

// Index of the field named `name` without regard to letter case, or -1.
int indexOfField(const FieldList& fields, const QString& name);

// The type and size a declared column type stands for: `char(60)` is text of size 60, `number`
// floating, `memo` memo, `currency` currency, `integer` integer.
FieldInfo fieldFromDeclaredType(const QString& name, const QString& declaredType);

} // namespace zorvex
