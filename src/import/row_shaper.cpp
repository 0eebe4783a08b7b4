/*
 * Turns each CSV row into the values the order table needs, one per target. The constructor fixes
 * the targets once. Every paired column comes first, in assignment order. Then come derived postal
 * code, province and city targets, added only when 地址 is paired and those fields are among the
 * items but unpaired. values copies cells by column index and fills the derived slots from the
 * address.
 */
#include "import/row_shaper.h"

#include "import/export_quirks.h"

#include <algorithm>

namespace zorvex {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

RowShaper::RowShaper(const ImportMapping& mapping)
{
    for (const ImportMapping::Assignment& a : mapping.assignments()) {
        // a.item counts items from 1, hence the minus one.
        m_targets.append({mapping.items().at(a.item - 1), mapping.columnName(a.column), false});
        m_columns.append(a.column);
        m_numbers.append(ExportQuirks::isWrittenAsNumber(mapping.columnName(a.column), m_targets.last().field));
    }
    m_addressTarget = targetOf(AddressField);
    const auto derive = [&](const QString& field, const QString& source) {
        if (m_addressTarget < 0 || targetOf(field) >= 0 || !mapping.items().contains(field, Qt::CaseInsensitive))
            return -1;
        // The derived target keeps the items' own spelling of the field, found case-insensitively.
        const QString& item = *std::find_if(mapping.items().begin(), mapping.items().end(),
                                            [&field](const QString& i) { return sameName(i, field); });
        m_targets.append({item, source, true});
        return int(m_targets.size() - 1);
    };
    const QString from = m_targets.value(m_addressTarget).source;
    m_postalTarget = derive(PostalCodeField, QStringLiteral("%1（括号里的邮编）").arg(from));
    m_provinceTarget = derive(ProvinceField, QStringLiteral("%1（省）").arg(from));
    m_cityTarget = derive(CityField, QStringLiteral("%1（市）").arg(from));

    for (int row = 0; row < mapping.rowCount(); ++row) {
        // When several rows are named 订单编号 and paired, the last one decides.
        if (sameName(mapping.columnName(row), OrderNumberColumn) && !mapping.fieldOf(row).isEmpty())
            m_orderNumberTarget = targetOf(mapping.fieldOf(row));
    }
}

int RowShaper::targetOf(const QString& field) const
{
    for (qsizetype i = 0; i < m_targets.size(); ++i) {
        if (sameName(m_targets[i].field, field))
            return int(i);
    }
    return -1;
}

QStringList RowShaper::values(const QStringList& cells) const
{
    QStringList values;
    values.reserve(m_targets.size());
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        // cells must have an entry at every paired column index.
        const QString& cell = cells.at(m_columns[i]);
        values.append(m_numbers[i] ? ExportQuirks::cellText(cell) : cell);
    }
    if (m_addressTarget < 0)
        return values;
    // The derived slots start empty. For example, with 地址 and 姓名 paired and all three fields
    // derived, targets 2 to 4 are appended here as empty strings.
    values.resize(m_targets.size());
    if (m_postalTarget >= 0) {
        const ExportQuirks::AddressParts parts = ExportQuirks::splitPostalCode(values[m_addressTarget]);
        // When no postal code is found, the address stays as written.
        if (!parts.postalCode.isEmpty()) {
            values[m_addressTarget] = parts.address;
            values[m_postalTarget] = parts.postalCode;
        }
    }
    if (m_provinceTarget >= 0 || m_cityTarget >= 0) {
        const ExportQuirks::Region region =
            ExportQuirks::provinceAndCity(ExportQuirks::splitPostalCode(values[m_addressTarget]).address);
        if (m_provinceTarget >= 0)
            values[m_provinceTarget] = region.province;
        if (m_cityTarget >= 0)
            values[m_cityTarget] = region.city;
    }
    return values;
}

} // namespace zorvex
