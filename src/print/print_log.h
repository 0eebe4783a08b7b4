#pragma once

#include "storage/transaction.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvex {

class Dataset;
class TemplateParams;

// One row of the print log 打印记录.
struct PrintLogRow {
    QString date;         // 打印日期 "yyyy-MM-dd"
    QString time;         // 打印时间 "HH:mm:ss"
    QString templateName; // 单据名称
    QString contact;      // 收件人
    QString address;      // 地址
    QString company;      // 单位
    QString postCode;     // 邮编
    QString other;        // 其他
};

// The row for the current order: date, time, template name, and the five columns the template
// maps, as text; a mapped name that is not a column of the order table leaves its column empty.
PrintLogRow makePrintLogRow(const Dataset& orders, const TemplateParams& params, const QString& templateName,
                            const QDateTime& printedAt);

// The template's log mapping in the settings dialog's order: 联系人, 地址, 单位, 邮编, 其他.
QStringList printLogMapping(const TemplateParams& params);
// Stores up to five names in that order into the record only (the file waits for the template's
// save); each is cut to 100 GBK bytes without splitting a character.
void setPrintLogMapping(TemplateParams& params, const QStringList& names);

// Writes print-log rows in batches, so thousands of forms do not cost a transaction apiece. Rows
// are added only for forms already drawn. The rows of one job go into one transaction that
// flush() commits once the job has ended, so a job the printing system refused leaves no row
// behind: discard() drops them. The destructor flushes, so no drawn form loses its row.
class PrintLogWriter {
public:
    explicit PrintLogWriter(QSqlDatabase logDb, int batchSize = 200);
    ~PrintLogWriter();
    PrintLogWriter(const PrintLogWriter&) = delete;
    PrintLogWriter& operator=(const PrintLogWriter&) = delete;

    void add(const PrintLogRow& row);
    // Writes the pending rows and commits every row since the last flush; throws Error (the rows
    // not yet written stay pending) when the database refuses.
    void flush();
    // Drops every row since the last flush, written or pending.
    void discard();
    int written() const { return m_written; }
    int pending() const { return int(m_pending.size()); }

private:
    // Inserts the pending rows into the open transaction, opening it when needed.
    void writePending();

    QSqlDatabase m_db;
    int m_batchSize;
    QList<PrintLogRow> m_pending;
    std::optional<Transaction> m_open;
    int m_uncommitted = 0;
    int m_written = 0;
};

} // namespace zorvex
