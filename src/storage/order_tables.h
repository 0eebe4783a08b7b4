#pragma once

#include "storage/field_info.h"
#include "storage/statement.h"

namespace zorvex {

class Dataset;
class Dialect;

// The statement an order table opens with: "select top 1600000 *  from " + name on the order
// database ("select  *  from " + name on a server), then "order by id" when a field is named ID
// in any letter case (ordered by that field's own spelling).
Statement orderTableStatement(const Dialect& dialect, const QString& table, const FieldList& fields);

// Opens `table` on the orders dataset with that statement. On failure (Error) the table that
// was open stays open.
void openOrderTable(Dataset& orders, const QString& table);

} // namespace zorvex
