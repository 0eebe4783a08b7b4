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

// Why a row's value cannot go into its field, naming the column; nullopt when every value can.
std::optional<QString> badValue(const RowShaper& shaper, const QStringList& values, const QList<int>& fields, int line,
                                const Dataset& orders)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        try {
            Dataset::convertForField(orders.fields()[fields[i]], values[i]);
        } catch (const Error& e) {
            return QStringLiteral("第 %1 行“%2”列的值“%3”不能导入：%4")
                .arg(line)
                .arg(shaper.targets()[i].source, shown(values[i]), e.message());
        }
    }
    return std::nullopt;
}

QString missingCells(int line, int cells, int columns)
{
    return QStringLiteral("第 %1 行只有 %2 个单元格，少于列名行的 %3 列（文件可能没有下载完整）。").arg(line).arg(cells).arg(columns);
}

// The bad rows of one import, the first MaxListedRows kept word for word.
class BadRows {
public:
    bool isEmpty() const { return m_count == 0; }
    void add(const QString& failure)
    {
        if (m_count++ < OrderImport::MaxListedRows)
            m_listed.append(failure);
    }
    // One row: "文件 F 第 N 行…"; several: a line naming the file and their count, then one a line.
    QString message(const QString& file) const
    {
        QString text;
        if (m_count == 1) {
            text = QStringLiteral("文件 %1 ").arg(file) + m_listed.first();
        } else {
            text = QStringLiteral("文件 %1 有 %2 行不能导入：\n").arg(file).arg(m_count) + m_listed.join(u'\n');
            if (m_count > m_listed.size())
                text += QStringLiteral("\n还有 %1 行").arg(m_count - m_listed.size());
        }
        return text + RolledBack;
    }

private:
    QStringList m_listed;
    int m_count = 0;
};

} // namespace

OrderImport::Outcome OrderImport::run(const CsvTable& table, const ImportMapping& mapping, const Progress& progress)
{
    int next = 0;
    return appendRows(table.path, table.rowCount(), [&table, &next]() -> Row {
        if (next >= table.rowCount())
            return {};
        const int row = next++;
        return {&table.rows[row], table.rowLines.value(row), table.shortRows.value(row, -1)};
    }, mapping, progress);
}

OrderImport::Outcome OrderImport::run(CsvStream& stream, const ImportMapping& mapping, const Progress& progress)
{
    return appendRows(stream.path(), -1, [&stream]() -> Row {
        try {
            const CsvRecord* record = stream.next();
            return record ? Row{&record->cells, record->line, record->missesCells ? record->cellsInFile : -1} : Row{};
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

OrderImport::Outcome OrderImport::appendRows(const QString& file, int total, const NextRow& nextRow,
                                             const ImportMapping& mapping, const Progress& progress)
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
        BadRows bad;
        int rowsRead = 0;
        for (bool more = true; more && !outcome.cancelled;) {
            // Rows go in batches so the order numbers of a batch are looked up in one query.
            batch.clear();
            while (batch.size() < ImportedOrders::BatchSize) {
                const Row row = nextRow();
                if (!row.cells) {
                    more = false;
                    break;
                }
                batch.append({shaper.values(*row.cells), row.line, row.missingFrom});
            }
            // After a bad row nothing more is written (on the server the transaction is over):
            // the rest is only checked.
            QSet<QString> existing;
            if (imported && bad.isEmpty()) {
                QStringList numbers;
                for (const ShapedRow& row : batch)
                    numbers.append(row.values[numberTarget]);
                existing = imported->existing(numbers);
            }
            for (const ShapedRow& row : batch) {
                ++rowsRead;
                if (row.missingFrom >= 0) {
                    bad.add(missingCells(row.line, row.missingFrom, int(mapping.rowCount() + mapping.leftOutColumns().size())));
                } else if (!bad.isEmpty()) {
                    if (const std::optional<QString> failure = badValue(shaper, row.values, fields, row.line, orders))
                        bad.add(*failure);
                } else if (imported && !row.values[numberTarget].isEmpty()
                           && (existing.contains(row.values[numberTarget]) || numbersOfThisFile.contains(row.values[numberTarget]))) {
                    ++outcome.skipped;
                } else {
                    try {
                        appendRow(row, fields, shaper);
                        ++outcome.imported;
                        if (imported && !row.values[numberTarget].isEmpty())
                            numbersOfThisFile.insert(row.values[numberTarget]);
                    } catch (const Error& e) {
                        orders.cancel();
                        bad.add(e.message());
                    }
                }
                if (progress && rowsRead % ProgressEvery == 0 && !progress(rowsRead, total)) {
                    outcome = {0, 0, true, outcome.checkedOrderNumbers};
                    break;
                }
            }
        }
        if (!bad.isEmpty())
            throw Error(bad.message(file));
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
        throw Error(badValue(shaper, row.values, fields, row.line, orders)
                        .value_or(QStringLiteral("第 %1 行不能导入：%2").arg(row.line).arg(e.message())));
    }
}

void OrderImport::reopenOrders()
{
    m_data.reopenOrders();
}

} // namespace zorvex
