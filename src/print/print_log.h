#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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

// Writes print-log rows in batches, one transaction each, so thousands of forms do not cost a
// transaction apiece. Rows are added only for forms already drawn; flush() runs at the end of
// every job and from the destructor, so no drawn form loses its row.
class PrintLogWriter {
public:
    explicit PrintLogWriter(QSqlDatabase logDb, int batchSize = 200);
    ~PrintLogWriter();
    PrintLogWriter(const PrintLogWriter&) = delete;
    PrintLogWriter& operator=(const PrintLogWriter&) = delete;

    void add(const PrintLogRow& row);
    // Writes the pending rows; throws Error (the rows stay pending) when the database refuses.
    void flush();
    int written() const { return m_written; }
    int pending() const { return int(m_pending.size()); }

private:
    QSqlDatabase m_db;
    int m_batchSize;
    QList<PrintLogRow> m_pending;
    int m_written = 0;
};

} // namespace zorvex
