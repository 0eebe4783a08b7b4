#pragma once

#include "print/batch_printer.h"
#include "storage/shop_access.h"
#include "template/template_session.h"

#include <QObject>
#include <QThread>
#include <memory>

class QPrinter;

namespace zorvex {

// Prints one batch on a thread of its own, so the window's event loop keeps running between
// forms. A database connection serves only the thread that made it, so the worker opens, through
// ShopAccess, what the window has open (the order source, table and statement, the sender record
// and the address lookup settings) and the print log, all on its own connections, and prints
// the window's records by their keys in the window's order. The
// template and the form are copied when it is made; the printer is chosen before it starts.
// Progress and the end arrive as queued signals; cancel() ends the job before its next form,
// as a stop does.
class BatchWorker : public QObject {
    Q_OBJECT
public:
    BatchWorker(DataModule& data, const TemplateSession& session, const FormModel& layout, QObject* parent = nullptr);
    // Cancels a running job and waits for its thread.
    ~BatchWorker() override;

    // Prints `plan` (rows of the window's order table) on `printer`, writing log rows when
    // `log` and adding the drawn forms to `tallies`.
    void start(const BatchPlan& plan, PrintOffsets offsets, std::unique_ptr<QPrinter> printer, bool log,
               const PrintTallies& tallies);
    void cancel();
    bool isRunning() const { return m_thread && m_thread->isRunning(); }

Q_SIGNALS:
    void progressed(int drawn, int planned);
    // The job's outcome; `refusedKey` is the key of the record that could not be printed, or
    // -1 when none was refused.
    void finished(const zorvex::BatchOutcome& outcome, qint64 refusedKey);

private:
    BatchOutcome run(BatchPlan plan, PrintOffsets offsets, std::unique_ptr<QPrinter> printer, bool log,
                     const PrintTallies& tallies, qint64& refusedKey);

    const AppDir m_appDir;
    const ShopTask m_task; // what the window shows, for the worker's own connections
    const Dataset& m_windowOrders; // read on the window's thread only
    QList<RowKey> m_keys; // the window's row keys of the plan's records, in plan order
    TemplateSession m_session;
    const FormModel& m_layout;
    std::unique_ptr<FormModel> m_form; // the copy the job prints from, made on the window's thread
    std::atomic<bool> m_cancelled{false};
    std::unique_ptr<QThread> m_thread;
};

} // namespace zorvex

Q_DECLARE_METATYPE(zorvex::BatchOutcome)
