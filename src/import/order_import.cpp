#include "import/order_import.h"

#include "common/error.h"
#include "import/csv_stream.h"
#include "import/imported_orders.h"
#include "import/row_shaper.h"
#include "storage/data_module.h"
#include "storage/dataset.h"
#include "storage/transaction.h"

#include <QSet>
#include <QSignalBlocker>

#include <optional>

namespace zorvex {

namespace {

constexpr int ShownValueLength = 80;
const QString RolledBack = QStringLiteral("\n本次导入已全部撤销，订单表没有改变。");

QString shown(const QString& value)
{
    return value.size() > ShownValueLength ? value.left(ShownValueLength) + QStringLiteral("…") : value;
}

// The message for a row the order table refused, naming the column whose value was refused
// when one of them was.
QString rowFailure(const RowShaper& shaper, const QStringList& values, const QList<int>& fields, int line,
                   const Dataset& orders, const QString& reason)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        try {
            Dataset::convertForField(orders.fields()[fields[i]], values[i]);
        } catch (const Error& e) {
            return QStringLiteral("第 %1 行“%2”列的值“%3”不能导入：%4")
                       .arg(line)
                       .arg(shaper.targets()[i].source, shown(values[i]), e.message())
                + RolledBack;
        }
    }
    return QStringLiteral("第 %1 行不能导入：%2").arg(line).arg(reason) + RolledBack;
}

} // namespace

OrderImport::Outcome OrderImport::run(const CsvTable& table, const ImportMapping& mapping, const Progress& progress)
{
    int next = 0;
    return appendRows(table.rowCount(), [&table, &next]() -> Row {
        if (next >= table.rowCount())
            return {};
        const int row = next++;
        return {&table.rows[row], table.rowLines.value(row)};
    }, mapping, progress);
}

OrderImport::Outcome OrderImport::run(CsvStream& stream, const ImportMapping& mapping, const Progress& progress)
{
    return appendRows(-1, [&stream]() -> Row {
        try {
            const CsvRecord* record = stream.next();
            return record ? Row{&record->cells, record->line} : Row{};
        } catch (const Error& e) {
            throw Error(e.message() + RolledBack);
        }
    }, mapping, progress);
}

QString OrderImport::doneMessage(const Outcome& outcome)
{
    return outcome.checkedOrderNumbers ? DoneSkippingMessage.arg(outcome.imported).arg(outcome.skipped)
                                       : DoneMessage.arg(outcome.imported);
}

OrderImport::Outcome OrderImport::appendRows(int total, const NextRow& nextRow, const ImportMapping& mapping,
                                             const Progress& progress)
{
    if (const std::optional<QString> refusal = mapping.refusal())
        throw Error(*refusal);
    Dataset& orders = m_data.orders();
    if (!orders.isOpen())
        throw Error(QStringLiteral("订单表没有打开。"));

    const RowShaper shaper(mapping);
    QList<int> fields;
    for (const RowShaper::Target& target : shaper.targets()) {
        const int field = orders.fieldIndex(target.field);
        if (field < 0)
            throw Error(QStringLiteral("订单表没有字段“%1”。").arg(target.field));
        fields.append(field);
    }
    const int numberTarget = shaper.orderNumberTarget();
    std::optional<ImportedOrders> imported;
    if (numberTarget >= 0)
        imported.emplace(orders, orders.statement().table(), shaper.targets()[numberTarget].field);
    // A record being edited on the orders page is saved on its own, before the import's transaction.
    orders.post();

    Outcome outcome;
    outcome.checkedOrderNumbers = imported.has_value();
    try {
        // The grids over the orders dataset would redraw for every appended row.
        const QSignalBlocker quiet(orders);
        Transaction transaction(orders.database());
        if (imported)
            imported->addLookupIndex();
        std::optional<Dataset::BulkAppend> bulk(std::in_place, orders);
        QList<ShapedRow> batch;
        QSet<QString> numbersOfThisFile;
        for (bool more = true; more && !outcome.cancelled;) {
            // Rows go in batches so the order numbers of a batch are looked up in one query.
            batch.clear();
            while (batch.size() < ImportedOrders::BatchSize) {
                const Row row = nextRow();
                if (!row.cells) {
                    more = false;
                    break;
                }
                batch.append({shaper.values(*row.cells), row.line});
            }
            QSet<QString> existing;
            if (imported) {
                QStringList numbers;
                for (const ShapedRow& row : batch)
                    numbers.append(row.values[numberTarget]);
                existing = imported->existing(numbers);
            }
            for (const ShapedRow& row : batch) {
                if (imported) {
                    const QString& number = row.values[numberTarget];
                    if (!number.isEmpty() && (existing.contains(number) || numbersOfThisFile.contains(number))) {
                        ++outcome.skipped;
                    } else {
                        appendRow(row, fields, shaper);
                        ++outcome.imported;
                        if (!number.isEmpty())
                            numbersOfThisFile.insert(number);
                    }
                } else {
                    appendRow(row, fields, shaper);
                    ++outcome.imported;
                }
                const int done = outcome.imported + outcome.skipped;
                if (progress && done % ProgressEvery == 0 && !progress(done, total)) {
                    outcome = {0, 0, true, outcome.checkedOrderNumbers};
                    break;
                }
            }
        }
        bulk.reset();
        if (imported)
            imported->dropLookupIndex();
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
        progress(outcome.imported + outcome.skipped, outcome.imported + outcome.skipped);
    return outcome;
}

void OrderImport::appendRow(const ShapedRow& row, const QList<int>& fields, const RowShaper& shaper)
{
    Dataset& orders = m_data.orders();
    orders.append();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (!(shaper.targets()[i].derived && row.values[i].isEmpty()))
            orders.setValue(fields[i], row.values[i]);
    }
    try {
        orders.post();
    } catch (const Error& e) {
        throw Error(rowFailure(shaper, row.values, fields, row.line, orders, e.message()));
    }
}

void OrderImport::reopenOrders()
{
    m_data.reopenOrders();
}

} // namespace zorvex
