/*
 * Maps tables' column names and declared SQL types onto the program's FieldInfo model.
 * indexOfField finds a field by case-insensitive name. fieldFromDeclaredType classifies a
 * lower-cased declared type by prefix or substring tests, in a fixed order, and takes the size
 * from the first parenthesised number.
 */
#include "storage/field_info.h"

#include <QRegularExpression>

namespace zorvex {

int indexOfField(const FieldList& fields, const QString& name)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // Case folding keeps the length, so a cheap length check rules most names out.
        if (fields[i].name.size() == name.size() && fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

FieldInfo fieldFromDeclaredType(const QString& name, const QString& declaredType)
{
    FieldInfo info;
    info.name = name;
    info.declaredType = declaredType;
    const QString t = declaredType.trimmed().toLower();
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)"));
    const auto match = sized.match(t);
    // Only the first number after `(` counts: "char(60)" gives 60, "numeric(10,2)" gives 10, and
    // no parenthesis gives 0.
    const int size = match.hasMatch() ? match.captured(1).toInt() : 0;

    if (t.startsWith(u"memo") || t == u"text" || t.startsWith(u"longtext")) {
        info.type = FieldType::Memo;
    } else if (t.contains(u"char") || t.startsWith(u"string")) {
        info.type = FieldType::Text;
        // Text types without a size default to 255 characters.
        info.size = size > 0 ? size : 255;
    } else if (t.startsWith(u"currency") || t.startsWith(u"money")) {
        info.type = FieldType::Currency;
    } else if (t.startsWith(u"int") || t.contains(u"integer") || t.startsWith(u"bigint")
               || t.startsWith(u"smallint") || t.startsWith(u"counter") || t.startsWith(u"long")) {
        info.type = FieldType::Integer;
    } else if (t.startsWith(u"number") || t.startsWith(u"float") || t.startsWith(u"double")
               || t.startsWith(u"real") || t.startsWith(u"numeric") || t.startsWith(u"decimal")) {
        info.type = FieldType::Floating;
    } else if (t == u"time" || t.startsWith(u"time ") || t.startsWith(u"time(")) {
        // A time of day ("14:03:22") is kept as the text typed.
        info.type = FieldType::Text;
    } else if (t.startsWith(u"date") || t.startsWith(u"time")) {
        info.type = FieldType::Date;
    } else if (t.isEmpty()) {
        info.type = FieldType::Text;
    } else {
        info.type = FieldType::Text;
        // An unrecognised type is text, sized by its own number if it has one, else 0.
        info.size = size;
    }
    return info;
}

} // namespace zorvex
