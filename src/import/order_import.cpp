#include "import/order_import.h"

#include "common/error.h"
#include "import/csv_stream.h"
#include "storage/data_module.h"
#include "storage/dataset.h"
#include "storage/transaction.h"

#include <QSignalBlocker>

namespace zorvex {

namespace {

constexpr int ShownValueLength = 80;
const QString RolledBack = QStringLiteral("\n本次导入已全部撤销，订单表没有改变。");

struct Target {
    int column;
    int field;
};

QString shown(const QString& value)
{
    return value.size() > ShownValueLength ? value.left(ShownValueLength) + QStringLiteral("…") : value;
}

// The message for a row the order table refused, naming the column whose value was refused
// when one of them was.
QString rowFailure(const QStringList& columns, const QStringList& cells, int line, const QList<Target>& targets,
                   const Dataset& orders, const QString& reason)
{
    for (const Target& target : targets) {
        const QString& value = cells[target.column];
        try {
            Dataset::convertForField(orders.fields()[target.field], value);
        } catch (const Error& e) {
            return QStringLiteral("第 %1 行“%2”列的值“%3”不能导入：%4")
                       .arg(line)
                       .arg(columns[target.column], shown(value), e.message())
                + RolledBack;
        }
    }
    return QStringLiteral("第 %1 行不能导入：%2").arg(line).arg(reason) + RolledBack;
}

} // namespace

OrderImport::Outcome OrderImport::run(const CsvTable& table, const ImportMapping& mapping, const Progress& progress)
{
    int next = 0;
    return appendRows(table.columns, table.rowCount(), [&table, &next]() -> Row {
        if (next >= table.rowCount())
            return {};
        const int row = next++;
        return {&table.rows[row], table.rowLines.value(row)};
    }, mapping, progress);
}

OrderImport::Outcome OrderImport::run(CsvStream& stream, const ImportMapping& mapping, const Progress& progress)
{
    return appendRows(stream.columns(), -1, [&stream]() -> Row {
        try {
            const CsvRecord* record = stream.next();
            return record ? Row{&record->cells, record->line} : Row{};
        } catch (const Error& e) {
            throw Error(e.message() + RolledBack);
        }
    }, mapping, progress);
}

OrderImport::Outcome OrderImport::appendRows(const QStringList& columns, int total, const NextRow& nextRow,
                                             const ImportMapping& mapping, const Progress& progress)
{
    if (const std::optional<QString> refusal = mapping.refusal())
        throw Error(*refusal);
    Dataset& orders = m_data.orders();
    if (!orders.isOpen())
        throw Error(QStringLiteral("订单表没有打开。"));

    QList<Target> targets;
    for (const ImportMapping::Assignment& a : mapping.assignments()) {
        const int field = orders.fieldIndex(mapping.items().at(a.item - 1));
        if (field < 0)
            throw Error(QStringLiteral("订单表没有字段“%1”。").arg(mapping.items().at(a.item - 1)));
        targets.append({a.column, field});
    }
    // A record being edited on the orders page is saved on its own, before the import's transaction.
    orders.post();

    Outcome outcome;
    try {
        // The grids over the orders dataset would redraw for every appended row.
        const QSignalBlocker quiet(orders);
        Transaction transaction(orders.database());
        const Dataset::BulkAppend bulk(orders);
        for (Row row = nextRow(); row.cells; row = nextRow()) {
            const QStringList& cells = *row.cells;
            orders.append();
            for (const Target& target : targets)
                orders.setValue(target.field, cells[target.column]);
            try {
                orders.post();
            } catch (const Error& e) {
                throw Error(rowFailure(columns, cells, row.line, targets, orders, e.message()));
            }
            ++outcome.imported;
            if (progress && outcome.imported % ProgressEvery == 0 && !progress(outcome.imported, total)) {
                outcome = {0, true};
                break;
            }
        }
        if (!outcome.cancelled)
            transaction.commit();
    } catch (...) {
        orders.cancel();
        // The rows are rolled back already; a failing reopen must not hide why the import stopped.
        try {
            reopenOrders();
        } catch (const Error&) {
        }
        throw;
    }
    reopenOrders();
    if (progress && !outcome.cancelled)
        progress(outcome.imported, outcome.imported);
    return outcome;
}

void OrderImport::reopenOrders()
{
    m_data.reopenOrders();
}

} // namespace zorvex
