#pragma once

#include "import/import_mapping.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvex {

// What one CSV row gives the order table: the cell of every paired column, with the export's
// quirks undone in the columns it writes as numbers (see ExportQuirks), and, from the address written into 地址, its trailing postal
// code for 邮政编码 and its province and city for 省市 and 县市 when no column is paired with
// those fields. A column paired with another field keeps its text, so an address the user
// pairs with 备注 is stored as it came.
class RowShaper {
public:
    static inline const QString AddressField = QStringLiteral("地址");
    static inline const QString PostalCodeField = QStringLiteral("邮政编码");
    static inline const QString ProvinceField = QStringLiteral("省市");
    static inline const QString CityField = QStringLiteral("县市");
    static inline const QString OrderNumberColumn = QStringLiteral("订单编号");

    struct Target {
        QString field;
        QString source;       // the column's name, or where a derived value comes from
        bool derived = false; // filled from the address; an empty value leaves the field alone
    };

    // `mapping` must have no refusal.
    explicit RowShaper(const ImportMapping& mapping);

    const QList<Target>& targets() const { return m_targets; }
    // One value per target for a row of cells (one cell per column of the table).
    QStringList values(const QStringList& cells) const;
    // The target holding the order number when the column 订单编号 is paired, else -1.
    int orderNumberTarget() const { return m_orderNumberTarget; }

private:
    int targetOf(const QString& field) const;

    QList<Target> m_targets;
    QList<int> m_columns; // of the targets that are columns, in the same order
    QList<bool> m_numbers; // whether each of those columns is one the export writes as a number
    int m_addressTarget = -1;
    int m_postalTarget = -1;
    int m_provinceTarget = -1;
    int m_cityTarget = -1;
    int m_orderNumberTarget = -1;
};

} // namespace zorvex
