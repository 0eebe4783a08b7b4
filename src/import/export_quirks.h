#pragma once

#include <QString>

namespace zorvex {

// The ways the marketplace's order export writes some cells so that spreadsheet programs leave
// them alone, and what a cell written so holds. Each rule takes one cell and changes nothing it
// does not recognise; a null cell stays null.
namespace ExportQuirks {

// `="2024010112345678901"` → `2024010112345678901` (the text inside a formula of one string).
QString unwrapFormulaText(const QString& cell);
// `'13800138000` → `13800138000`: a leading apostrophe before a number or phone number (digits,
// with - + ( ) or spaces between them). Any other text keeps its apostrophe.
QString dropNumberApostrophe(const QString& cell);
// Both of the above: what the cell holds.
QString cellText(const QString& cell);

// Whether the export writes the column so: the order, phone, mobile and waybill numbers,
// known by the column's name (订单编号, 联系电话, 联系手机, 物流单号) or by the field it is paired
// with (订单编号, 电话, 手机, 物流单号), letter case ignored. Any other column keeps its text as
// written, so a literal `="0012"` in an address is stored as it is.
bool isWrittenAsNumber(const QString& column, const QString& field);

struct AddressParts {
    QString address;    // the address without the code in brackets
    QString postalCode; // the six digits, empty when the address ends in none
};
// `浙江省 杭州市 西湖区 文三路478号(310000)` → the address and `310000`; full-width brackets too.
AddressParts splitPostalCode(const QString& address);

struct Region {
    QString province;
    QString city;
};
// `浙江省 杭州市 西湖区 文三路478号` → 浙江省, 杭州市: the first two words of an address written
// with spaces between province, city and the rest (at least three words); else both empty.
Region provinceAndCity(const QString& address);

} // namespace ExportQuirks

} // namespace zorvex
