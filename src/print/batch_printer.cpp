#include "print/batch_printer.h"

#include "common/error.h"
#include "print/form_print_job.h"
#include "print/print_tallies.h"
#include "storage/data_module.h"
#include "template/template_session.h"

#include <QPrinter>
#include <QSignalBlocker>
#include <algorithm>
#include <optional>

namespace zorvex {

namespace {

int rangeNumber(const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("打印范围应该填写整数!"));
    return number;
}

// Records whose barcodes could not print that a batch names one by one; the rest are counted.
constexpr int NamedRecordsWithoutCodes = 20;

void appendMessage(QString& to, const QString& message)
{
    to += (to.isEmpty() ? QString() : QStringLiteral("\n")) + message;
}

} // namespace

BatchPlan planBatch(const BatchRequest& request, int recordCount)
{
    BatchPlan plan;
    plan.copies = qMax(1, request.copies);
    switch (request.range) {
    case BatchRange::All:
        plan.last = recordCount - 1;
        break;
    case BatchRange::Span: {
        const int from = rangeNumber(request.from);
        const int to = rangeNumber(request.to);
        if (to < from)
            throw Error(QStringLiteral("打印范围设置错误！"));
        // Moving before the first record stays on it; past the last there is nothing to print.
        plan.first = qMax(from, 1) - 1;
        plan.last = qMin(to, recordCount) - 1;
        break;
    }
    case BatchRange::Selected:
        plan.copies = 1;
        for (int row : request.selectedRows) {
            if (row >= 0 && row < recordCount)
                plan.rows.append(row);
        }
        std::sort(plan.rows.begin(), plan.rows.end());
        plan.rows.erase(std::unique(plan.rows.begin(), plan.rows.end()), plan.rows.end());
        break;
    case BatchRange::Current:
        throw Error(QStringLiteral("当前记录由单张打印完成。"));
    }
    return plan;
}

BatchPrinter::BatchPrinter(DataModule& data, TemplateSession& session, const FormModel& layout)
    : m_data(data), m_session(session), m_layout(layout), m_printer(data, session, m_form)
{
    m_form.setWidthsOnDemand(true);
}

BatchOutcome BatchPrinter::print(const BatchRequest& request, const FormPrinter::PrinterSource& printerSource,
                                 PrintLogWriter* log, const PrintTallies* tallies)
{
    return run(
        [&] {
            if (request.range == BatchRange::Current)
                return printCurrent(request, printerSource, log);
            return printPlan(planBatch(request, m_data.orders().recordCount()), request.offsets, printerSource, log);
        },
        tallies);
}

BatchOutcome BatchPrinter::print(const BatchPlan& plan, PrintOffsets offsets,
                                 const FormPrinter::PrinterSource& printerSource, PrintLogWriter* log,
                                 const PrintTallies* tallies)
{
    return run([&] { return printPlan(plan, offsets, printerSource, log); }, tallies);
}

BatchOutcome BatchPrinter::run(const std::function<BatchOutcome()>& job, const PrintTallies* tallies)
{
    m_cancelRequested = false;
    m_running = true;
    m_form.copyFrom(m_layout);
    BatchOutcome outcome;
    try {
        outcome = job();
    } catch (const Error& e) {
        outcome.status = BatchOutcome::Status::Failed;
        appendMessage(outcome.message, e.message());
    }
    if (tallies) {
        try {
            tallies->add(outcome.drawn, QDate::currentDate());
        } catch (const Error& e) {
            appendMessage(outcome.message, e.message());
        }
    }
    m_running = false;
    return outcome;
}

BatchOutcome BatchPrinter::printCurrent(const BatchRequest& request, const FormPrinter::PrinterSource& printerSource,
                                        PrintLogWriter* log)
{
    BatchOutcome outcome;
    outcome.planned = 1;
    try {
        m_printer.bindCurrent();
    } catch (const Error& e) {
        outcome.status = BatchOutcome::Status::Failed;
        outcome.message = refusalOf(m_data.orders().currentRow(), e.message());
        outcome.refusedRow = m_data.orders().currentRow();
        return outcome;
    }
    // The row is written here, so a log that fails still counts the form that printed.
    if (!m_printer.printCurrent(request.offsets, printerSource, nullptr)) {
        outcome.status = BatchOutcome::Status::PrinterCancelled;
        return outcome;
    }
    outcome.status = BatchOutcome::Status::Printed;
    outcome.drawn = 1;
    for (const QString& problem : m_printer.barcodeProblems())
        appendMessage(outcome.message, refusalOf(m_data.orders().currentRow(), problem));
    if (log) {
        try {
            log->add(m_printer.logRow(QDateTime::currentDateTime()));
            log->flush();
        } catch (const Error& e) {
            outcome.message = e.message();
        }
    }
    if (m_progress)
        m_progress(1, 1);
    return outcome;
}

QString BatchPrinter::refusalOf(int row, const QString& why) const
{
    const Dataset& orders = m_data.orders();
    QStringList order;
    for (const QString& field : {QStringLiteral("联系人"), QStringLiteral("地址")}) {
        if (orders.hasField(field))
            order.append(field + QStringLiteral("：") + orders.value(field).toString());
    }
    const QString record = QStringLiteral("第%1条记录").arg(row + 1);
    return (order.isEmpty() ? record : record + QStringLiteral("（%1）").arg(order.join(QStringLiteral("，"))))
           + QStringLiteral("：") + why;
}

BatchOutcome BatchPrinter::printPlan(const BatchPlan& plan, PrintOffsets offsets,
                                     const FormPrinter::PrinterSource& printerSource, PrintLogWriter* log)
{
    BatchOutcome outcome;
    outcome.planned = plan.forms();
    if (outcome.planned == 0)
        return outcome;

    Dataset& orders = m_data.orders();
    const RowKey where = orders.bookmark();
    int refusedRow = -1;
    int recordsWithoutCodes = 0;
    // Moves to row `i` of the plan and binds it; a record that cannot be printed stops the job there.
    const auto bindRecord = [&](int i) {
        const int row = plan.rowAt(i);
        orders.moveToRow(row);
        try {
            m_printer.bindCurrent();
        } catch (const Error& e) {
            refusedRow = row;
            outcome.status = BatchOutcome::Status::Failed;
            appendMessage(outcome.message, refusalOf(row, e.message()));
            return false;
        }
        // A barcode that cannot print is left off the form; the record is named, the first few in full.
        if (const QStringList problems = m_printer.barcodeProblems(); !problems.isEmpty()) {
            if (++recordsWithoutCodes <= NamedRecordsWithoutCodes) {
                for (const QString& problem : problems)
                    appendMessage(outcome.message, refusalOf(row, problem));
            }
        }
        return true;
    };
    // The window's canvas follows the cursor; while the batch walks the table it must not.
    std::optional<QSignalBlocker> quiet(orders);
    const auto leave = [&] {
        // Back on the user's record, or on the refused one so the message speaks of the record shown.
        orders.gotoBookmark(where);
        quiet.reset();
        if (refusedRow >= 0)
            orders.moveToRow(refusedRow);
    };

    // The first record is bound before the job starts, so a job never feeds a form it cannot fill.
    if (!bindRecord(0)) {
        leave();
        outcome.refusedRow = refusedRow;
        return outcome;
    }
    const QPageLayout paper = m_printer.formPaper();
    std::unique_ptr<QPrinter> device = printerSource(m_session.record().autoSetPrinter() ? &paper : nullptr);
    if (!device) {
        outcome.status = BatchOutcome::Status::PrinterCancelled;
        leave();
        return outcome;
    }
    FormPrintJob job(std::move(device));
    try {
        job.begin();
    } catch (const Error& e) {
        outcome.status = BatchOutcome::Status::Failed;
        appendMessage(outcome.message, e.message());
        leave();
        return outcome;
    }

    outcome.status = BatchOutcome::Status::Printed;
    try {
        for (int i = 0; i < plan.records() && outcome.status == BatchOutcome::Status::Printed; ++i) {
            if (i > 0 && !bindRecord(i))
                break;
            if (i + 1 < plan.records())
                m_printer.encodeAhead(plan.rowAt(i + 1));
            for (int copy = 0; copy < plan.copies; ++copy) {
                if (m_cancelRequested) {
                    outcome.status = BatchOutcome::Status::Cancelled;
                    break;
                }
                if (outcome.drawn > 0)
                    job.newPage();
                m_printer.render(job, offsets);
                ++outcome.drawn;
                // The time the form was bound: reading the clock in local time costs a file check each time.
                if (log)
                    log->add(m_printer.logRow(m_printer.boundAt()));
                if (m_progress)
                    m_progress(outcome.drawn, outcome.planned);
            }
        }
    } catch (const Error& e) {
        outcome.status = BatchOutcome::Status::Failed;
        appendMessage(outcome.message, e.message());
    }
    // Ended, not aborted: whatever was drawn prints, and its rows are written.
    try {
        job.end();
    } catch (const Error& e) {
        // The printing system did not take the job: nothing of it prints, nothing is logged or counted.
        outcome.status = BatchOutcome::Status::Failed;
        outcome.drawn = 0;
        if (log)
            log->discard();
        appendMessage(outcome.message, e.message());
    }
    if (log) {
        try {
            log->flush();
        } catch (const Error& e) {
            appendMessage(outcome.message, e.message());
        }
    }
    if (recordsWithoutCodes > NamedRecordsWithoutCodes)
        appendMessage(outcome.message, QStringLiteral("另有 %1 条记录的条码没有打印。").arg(recordsWithoutCodes - NamedRecordsWithoutCodes));
    leave();
    outcome.refusedRow = refusedRow;
    return outcome;
}

} // namespace zorvex
