/*
 * Builds print-log rows from the current order and the template's field mapping, and writes them
 * through PrintLogWriter. The writer batches inserts into one open transaction per job until
 * flush() commits it or discard() drops it. The same MappingOrder fixes the column order both for
 * reading and for storing the mapping.
 */
#include "print/print_log.h"

#include "common/date_formats.h"
#include "common/error.h"
#include "storage/dataset.h"
#include "storage/transaction.h"
#include "template/template_params.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QScopeGuard>

#include <utility>

namespace zorvex {

namespace {

QString mappedValue(const Dataset& orders, const TemplateParams& params, TemplateParams::LogField which)
{
    const QString field = params.logField(which);
    // An unmapped column, a closed dataset or a name the table lacks each give an empty value
    // rather than an error.
    if (field.isEmpty() || !orders.isOpen() || !orders.hasField(field))
        return {};
    return orders.value(field).toString();
}

} // namespace

PrintLogRow makePrintLogRow(const Dataset& orders, const TemplateParams& params, const QString& templateName,
                            const QDateTime& printedAt)
{
    using F = TemplateParams::LogField;
    PrintLogRow row;
    row.date = shortDate(printedAt.date());
    row.time = longTime(printedAt.time());
    row.templateName = templateName;
    row.contact = mappedValue(orders, params, F::Contact);
    row.address = mappedValue(orders, params, F::Address);
    row.company = mappedValue(orders, params, F::Company);
    row.postCode = mappedValue(orders, params, F::PostCode);
    row.other = mappedValue(orders, params, F::Other);
    return row;
}

namespace {

constexpr TemplateParams::LogField MappingOrder[] = {TemplateParams::LogField::Contact, TemplateParams::LogField::Address,
                                                     TemplateParams::LogField::Company, TemplateParams::LogField::PostCode,
                                                     TemplateParams::LogField::Other};

} // namespace

QStringList printLogMapping(const TemplateParams& params)
{
    QStringList names;
    for (const TemplateParams::LogField field : MappingOrder)
        names.append(params.logField(field));
    return names;
}

void setPrintLogMapping(TemplateParams& params, const QStringList& names)
{
    // Positions past the list's end read as empty, clearing that field; names beyond the fifth are
    // ignored.
    for (int i = 0; i < int(std::size(MappingOrder)); ++i)
        params.setLogField(MappingOrder[i], names.value(i));
}

PrintLogWriter::PrintLogWriter(QSqlDatabase logDb, int batchSize)
    : m_db(std::move(logDb)), m_batchSize(qMax(1, batchSize))
{
}

PrintLogWriter::~PrintLogWriter()
{
    try {
        flush();
    } catch (const Error&) {
        // Nothing more can be done here; callers flush explicitly to see the error.
    }
}

void PrintLogWriter::add(const PrintLogRow& row)
{
    m_pending.append(row);
    // With the default 200, the 200th pending row triggers the insert.
    if (m_pending.size() >= m_batchSize)
        writePending();
}

void PrintLogWriter::writePending()
{
    if (m_pending.isEmpty())
        return;
    // The transaction opens on the first write and stays open across batches until flush or
    // discard.
    if (!m_open)
        m_open.emplace(m_db);
    QSqlQuery query(m_db);
    if (!query.prepare(QStringLiteral("INSERT INTO 打印记录 (打印日期, 打印时间, 单据名称, 收件人, 地址, 单位, 邮编, 其他) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")))
        throw Error(query.lastError().text());
    qsizetype done = 0;
    // Rows already inserted leave the pending list even when a later one fails, so none is
    // written twice.
    const auto keepUnwritten = qScopeGuard([&] {
        // For example, five pending rows with the third failing leave done at 2: two rows move to
        // m_uncommitted and three stay pending for the next attempt.
        m_pending.remove(0, done);
        m_uncommitted += int(done);
    });
    for (const PrintLogRow& row : std::as_const(m_pending)) {
        for (const QString& value : {row.date, row.time, row.templateName, row.contact, row.address, row.company,
                                     row.postCode, row.other})
            query.addBindValue(value);
        if (!query.exec())
            throw Error(query.lastError().text());
        ++done;
    }
}

void PrintLogWriter::flush()
{
    writePending();
    if (!m_open)
        return;
    // The count is taken out before the commit, so a commit that throws adds nothing to m_written
    // and leaves no count behind.
    const int rows = std::exchange(m_uncommitted, 0);
    // A commit that fails has rolled the rows back; either way the transaction is over.
    const auto over = qScopeGuard([&] { m_open.reset(); });
    m_open->commit();
    m_written += rows;
}

void PrintLogWriter::discard()
{
    m_pending.clear();
    // Ends the open transaction without committing it.
    m_open.reset();
    m_uncommitted = 0;
}

} // namespace zorvex
