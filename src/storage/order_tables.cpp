/*
 * Builds the statement an order table opens with and opens it on the orders dataset. The field
 * list is read first and retried once after a lost server session is reconnected, so the dataset
 * is opened only once the fields are known.
 */
#include "storage/order_tables.h"

#include "common/error.h"
#include "storage/dataset.h"
#include "storage/dialect.h"

namespace zorvex {

Statement orderTableStatement(const Dialect& dialect, const QString& table, const FieldList& fields)
{
    Statement statement(table, dialect.orderTableSelectText(table), dialect.orderTableRowLimit());
    const int id = indexOfField(fields, QStringLiteral("ID"));
    if (id >= 0)
        statement.setOrder({OrderTerm{fields[id].name, false}}, QStringLiteral("order by id"));
    return statement;
}

void openOrderTable(Dataset& orders, const QString& table)
{
    FieldList fields;
    try {
        fields = orders.dialect()->fields(orders.database(), table);
    } catch (const EngineError&) {
        // The first statement after a lost server session is the one that finds it lost.
        if (!orders.reconnectIfLost())
            throw;
        // A second failure here is not caught and reaches the caller.
        fields = orders.dialect()->fields(orders.database(), table);
    }
    orders.open(orderTableStatement(*orders.dialect(), table, fields));
}

} // namespace zorvex
