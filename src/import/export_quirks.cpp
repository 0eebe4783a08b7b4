/*
 * Pure string functions that undo the ways the export protects cells from spreadsheet programs,
 * plus two address splitters. cellText is the entry for a cell. It passes most cells untouched and
 * otherwise unwraps a formula before dropping an apostrophe, so `="'123"` becomes `'123` and then
 * `123`.
 */
#include "import/export_quirks.h"

#include <QRegularExpression>

namespace zorvex {

namespace ExportQuirks {

QString unwrapFormulaText(const QString& cell)
{
    // The inner text never holds a quote: the export writes only digits and letters this way.
    if (cell.size() >= 3 && cell.front() == u'=' && cell.at(1) == u'"' && cell.back() == u'"') {
        // Drops the leading `="` and the final quote: `="12"` has size 5, and mid(2, 2) gives
        // `12`.
        const QString inner = cell.mid(2, cell.size() - 3);
        // A quote inside the text means it is not a single string, and the cell is kept as
        // written.
        if (!inner.contains(u'"'))
            return inner;
    }
    return cell;
}

QString dropNumberApostrophe(const QString& cell)
{
    // An optional plus, a digit, then digits, spaces, brackets, plus signs or hyphens.
    // `'13800138000` loses its apostrophe, `'abc` does not.
    static const QRegularExpression numberLike(QStringLiteral("^\\+?[0-9][0-9 ()+\\-]*$"));
    if (cell.startsWith(u'\'') && numberLike.match(QStringView(cell).mid(1)).hasMatch())
        return cell.mid(1);
    return cell;
}

QString cellText(const QString& cell)
{
    // Most cells begin with neither quirk's mark and pass as they are.
    if (cell.isEmpty() || (cell.front() != u'=' && cell.front() != u'\''))
        return cell;
    return dropNumberApostrophe(unwrapFormulaText(cell));
}

bool isWrittenAsNumber(const QString& column, const QString& field)
{
    static const QStringList columns{QStringLiteral("订单编号"), QStringLiteral("联系电话"), QStringLiteral("联系手机"),
                                     QStringLiteral("物流单号")};
    static const QStringList fields{QStringLiteral("订单编号"), QStringLiteral("电话"), QStringLiteral("手机"),
                                    QStringLiteral("物流单号")};
    // A match on either the column name or the paired field is enough.
    return columns.contains(column, Qt::CaseInsensitive) || fields.contains(field, Qt::CaseInsensitive);
}

AddressParts splitPostalCode(const QString& address)
{
    // Six digits in half- or full-width brackets at the very end, with whitespace allowed around
    // them. Each bracket is its own class, so `(310000）` matches too.
    static const QRegularExpression trailingCode(QStringLiteral("\\s*[(（]([0-9]{6})[)）]\\s*$"));
    const QRegularExpressionMatch match = trailingCode.match(address);
    // A code that is the whole text is not split off.
    if (!match.hasMatch() || match.capturedStart() == 0)
        return {address, {}};
    // The match starts at the whitespace before the bracket, so the address keeps no trailing
    // spaces.
    return {address.left(match.capturedStart()), match.captured(1)};
}

Region provinceAndCity(const QString& address)
{
    // simplified collapses each whitespace run into one space before the split.
    const QStringList words = address.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 3)
        return {};
    return {words[0], words[1]};
}

} // namespace ExportQuirks

} // namespace zorvex
