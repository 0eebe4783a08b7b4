#pragma once

#include "form/form_model.h"
#include "print/form_printer.h"

#include <QList>
#include <QString>
#include <atomic>
#include <functional>

namespace zorvex {

class PrintTallies;

// Which records a batch prints: 全部, 记录范围, 当前记录 or 选定记录区域.
enum class BatchRange { All, Span, Current, Selected };

struct BatchRequest {
    BatchRange range = BatchRange::Current;
    QString from;            // 从, counted from 1 in the table's current order
    QString to;              // 到
    QList<int> selectedRows; // rows of the orders grid, from 0, in any order
    int copies = 1;          // 打印份数; 选定记录区域 prints each row once
    PrintOffsets offsets;    // 左边距 and 上边距
};

// The records of a job in table order, each printed `copies` times in a row.
struct BatchPlan {
    QList<int> rows; // explicit rows; when empty the span first..last
    int first = 0;
    int last = -1;
    int copies = 1;

    int records() const { return rows.isEmpty() ? qMax(0, last - first + 1) : int(rows.size()); }
    int forms() const { return records() * copies; }
    int rowAt(int i) const { return rows.isEmpty() ? first + i : rows.at(i); }
};

// The plan for a request over a table of `recordCount` rows. A range end past the last record
// stops at the last, a start past it plans nothing. Throws Error when 从 or 到 is not a whole
// number, and "打印范围设置错误！" when 到 is smaller than 从. Not for 当前记录.
BatchPlan planBatch(const BatchRequest& request, int recordCount);

struct BatchOutcome {
    enum class Status { Printed, NothingToPrint, PrinterCancelled, Cancelled, Failed };
    Status status = Status::NothingToPrint;
    int drawn = 0;   // forms drawn, each logged and tallied
    int planned = 0; // forms the job meant to draw
    QString message; // why it failed, or what went wrong writing the log or the tallies
    int refusedRow = -1; // the row of the order table that could not be printed, -1 for none
};

// Prints a batch of orders onto the open template in one print job, for the window's dialog and
// the command line alike. It binds every record into its own copy of the form it is given (the
// canvas, or a form built from the record), so the canvas never changes: one binding per record, its copies together, no page after the last
// form, a log row after each drawn form. A failure or a cancel ends the job (it does not abort
// it), so the drawn forms print, and their rows and tallies are written; a job the printing
// system refuses when it ends counts as failed with no form drawn, and leaves no row or tally.
// Each record is bound before its forms are drawn and the first before the job starts, so a
// record that cannot be printed never feeds a blank form. The order table's cursor is back where
// it was when the batch ends, or on the record that could not be printed.
class BatchPrinter {
public:
    // `layout` is copied at the start of every job.
    BatchPrinter(DataModule& data, TemplateSession& session, const FormModel& layout);

    // Called after every drawn form with the forms drawn so far and the forms planned; the
    // window processes its events here, which is where a cancel arrives.
    void setProgress(std::function<void(int drawn, int planned)> progress) { m_progress = std::move(progress); }
    // Stops the running job before its next form; may be called from any thread.
    void requestCancel() { m_cancelRequested = true; }
    bool isRunning() const { return m_running; }
    const FormPrinter& formPrinter() const { return m_printer; }

    // Never throws: everything, including a request that prints nothing, is in the outcome.
    // The drawn forms are added to `tallies` when the job ends.
    BatchOutcome print(const BatchRequest& request, const FormPrinter::PrinterSource& printerSource,
                       PrintLogWriter* log, const PrintTallies* tallies);
    // The same for a plan already made over this printer's order table (not 当前记录).
    BatchOutcome print(const BatchPlan& plan, PrintOffsets offsets, const FormPrinter::PrinterSource& printerSource,
                       PrintLogWriter* log, const PrintTallies* tallies);

private:
    // Runs `job` with the form copied and the tallies added at its end.
    BatchOutcome run(const std::function<BatchOutcome()>& job, const PrintTallies* tallies);
    BatchOutcome printCurrent(const BatchRequest& request, const FormPrinter::PrinterSource& printerSource,
                              PrintLogWriter* log);
    BatchOutcome printPlan(const BatchPlan& plan, PrintOffsets offsets, const FormPrinter::PrinterSource& printerSource,
                           PrintLogWriter* log);
    // Why row `row` (the current record) cannot be printed, naming its record number and order.
    QString refusalOf(int row, const QString& why) const;

    DataModule& m_data;
    TemplateSession& m_session;
    const FormModel& m_layout;
    FormModel m_form;
    FormPrinter m_printer;
    std::function<void(int, int)> m_progress;
    std::atomic<bool> m_cancelRequested = false;
    bool m_running = false;
};

} // namespace zorvex
