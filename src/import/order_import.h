#pragma once

#include "import/csv_table.h"
#include "import/import_mapping.h"

#include <functional>

namespace zorvex {

class CsvStream;
class DataModule;
class RowShaper;

// Appends the rows of a CSV table to the open order table, through the orders dataset so the
// order-table rules fill each new record, with the values RowShaper gives. When the column
// 订单编号 is paired, a row whose order number the table already holds (or an earlier row of
// the same file had) is skipped and counted. All in one transaction: a row with fewer cells
// than the header (a file cut off), a value a field cannot take, a database error or a cancel
// rolls back every row of this import. After the first bad row the rest of the file is only
// checked, so the refusal lists every bad row (up to MaxListedRows) and the clerk mends the
// file once. Afterwards (committed or not) the order table is opened again, so count, stored
// count and cursor match the table. Runs on the thread that owns the order database connection.
class OrderImport {
public:
    static constexpr int ProgressEvery = 500;
    static constexpr int MaxListedRows = 50;
    static inline const QString DoneMessage = QStringLiteral("共完成%1条数据导入完成");
    static inline const QString DoneSkippingMessage = QStringLiteral("共完成%1条数据导入完成，跳过%2条已导入的订单");
    static inline const QString CounterText = QStringLiteral("已经完成导入数据：%1条");
    static inline const QString CancelledMessage = QStringLiteral("导入已取消，本次导入的数据已全部撤销。");

    // Called every ProgressEvery rows with the rows done so far and the rows in all (-1 while
    // a streamed file is still being read); returning false cancels.
    using Progress = std::function<bool(int done, int total)>;

    struct Outcome {
        int imported = 0;
        int skipped = 0;
        bool cancelled = false;
        bool checkedOrderNumbers = false; // 订单编号 was paired, so imported orders were skipped
    };
    // The message shown when an import has committed.
    static QString doneMessage(const Outcome& outcome);

    explicit OrderImport(DataModule& data) : m_data(data) {}

    // Throws Error (after the rollback) with a message naming the file and, for each bad row,
    // its line, the column and the value; or the mapping's refusal before anything is written.
    Outcome run(const CsvTable& table, const ImportMapping& mapping, const Progress& progress = {});
    // The same for a file read as it goes; bad data further in the file also rolls back.
    Outcome run(CsvStream& stream, const ImportMapping& mapping, const Progress& progress = {});

private:
    struct Row {
        const QStringList* cells = nullptr; // nullptr after the last row
        int line = 0;
        int missingFrom = -1; // the cells the line had when it had too few, else -1
    };
    struct ShapedRow {
        QStringList values;
        int line = 0;
        int missingFrom = -1;
    };
    using NextRow = std::function<Row()>;

    Outcome appendRows(const QString& file, int total, const NextRow& nextRow, const ImportMapping& mapping,
                       const Progress& progress);
    // Appends one row; throws Error with the row's failure ("第 N 行…").
    void appendRow(const ShapedRow& row, const QList<int>& fields, const RowShaper& shaper);
    void reopenOrders();

    DataModule& m_data;
};

} // namespace zorvex
