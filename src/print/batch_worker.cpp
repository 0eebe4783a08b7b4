/*
 * Runs a BatchPlan on its own thread against its own opened shop, so the window keeps working
 * while the forms print. start captures the plan's order keys and a copy of the form on the
 * window's thread. The thread's run then opens the shop, maps the keys back to rows of its own
 * result and prints them through a BatchPrinter. progressed and finished are emitted from that
 * thread; cancel sets a flag that the progress callback passes on after each form.
 */
#include "print/batch_worker.h"

#include "common/error.h"
#include "form/form_model.h"
#include "print/print_tallies.h"
#include "storage/data_module.h"
#include "storage/opened_shop.h"
#include "storage/shop_access.h"

#include <QHash>
#include <QPrinter>

namespace zorvex {

BatchWorker::BatchWorker(DataModule& data, const TemplateSession& session, const FormModel& layout, QObject* parent)
    : QObject(parent),
      m_appDir(data.appDir()),
      m_task(ShopTask::like(data, ShopAccess::OrderTable | ShopAccess::Senders | ShopAccess::AddressLookup)),
      m_windowOrders(data.orders()),
      m_session(session),
      m_layout(layout)
{
    // BatchOutcome travels in the finished signal across threads, which needs the type registered.
    qRegisterMetaType<BatchOutcome>();
}

BatchWorker::~BatchWorker()
{
    // The thread's function uses this object, so it is cancelled and waited for before the members
    // go.
    if (m_thread) {
        cancel();
        m_thread->wait();
    }
}

void BatchWorker::cancel()
{
    m_cancelled = true;
}

void BatchWorker::start(const BatchPlan& plan, PrintOffsets offsets, std::unique_ptr<QPrinter> printer, bool log,
                        const PrintTallies& tallies)
{
    if (isRunning())
        return;
    m_cancelled = false;
    // The window's keys name the records, whatever rows they hold in the worker's own result.
    m_keys.clear();
    for (int i = 0; i < plan.records(); ++i)
        m_keys.append(m_windowOrders.keyAt(plan.rowAt(i)));
    // The form as the canvas holds it now; the worker's thread is the only one to touch the copy.
    m_form = std::make_unique<FormModel>();
    m_form->copyFrom(m_layout);
    // The copy drops its thread affinity so the worker's thread can use it.
    m_form->moveToThread(nullptr);
    auto job = std::make_shared<std::unique_ptr<QPrinter>>(std::move(printer));
    // tallies is captured by reference, so the caller must keep it alive until finished is
    // emitted.
    m_thread.reset(QThread::create([this, plan, offsets, job, log, &tallies] {
        qint64 refusedKey = -1;
        const BatchOutcome outcome = run(plan, offsets, std::move(*job), log, tallies, refusedKey);
        Q_EMIT finished(outcome, refusedKey);
    }));
    m_thread->start();
}

BatchOutcome BatchWorker::run(BatchPlan plan, PrintOffsets offsets, std::unique_ptr<QPrinter> printer, bool log,
                              const PrintTallies& tallies, qint64& refusedKey)
{
    BatchOutcome outcome;
    outcome.planned = plan.forms();
    try {
        // A copy, so PrintLog is added for this job only and m_task stays as constructed.
        ShopTask task = m_task;
        if (log)
            task.parts |= ShopAccess::PrintLog;
        const OpenedShop shop = ShopAccess::open(m_appDir, task);
        DataModule& data = shop.data();
        Dataset& orders = data.orders();
        std::unique_ptr<PrintLogWriter> logWriter;
        if (log)
            logWriter = std::make_unique<PrintLogWriter>(data.databases().printLog());

        // The same statement gives the same rows; a key found elsewhere is looked up by key.
        QHash<RowKey, int> rowOfKey;
        BatchPlan own;
        own.copies = plan.copies;
        for (int i = 0; i < m_keys.size(); ++i) {
            const RowKey key = m_keys.at(i);
            int row = plan.rowAt(i);
            // A row is kept when its key still matches. Otherwise the key-to-row table is built
            // once, on the first mismatch, and a key not found in the worker's result drops that
            // record from the plan.
            if (row >= orders.recordCount() || orders.keyAt(row) != key) {
                if (rowOfKey.isEmpty()) {
                    for (int r = 0; r < orders.recordCount(); ++r)
                        rowOfKey.insert(orders.keyAt(r), r);
                }
                row = rowOfKey.value(key, -1);
            }
            if (row >= 0)
                own.rows.append(row);
        }

        BatchPrinter batch(data, m_session, *m_form);
        // A cancel is passed on after each form, so it holds whenever it arrived.
        batch.setProgress([this, &batch](int drawn, int planned) {
            Q_EMIT progressed(drawn, planned);
            if (m_cancelled)
                batch.requestCancel();
        });
        auto device = std::make_shared<std::unique_ptr<QPrinter>>(std::move(printer));
        outcome = batch.print(own, offsets, [device](const QPageLayout*) { return std::move(*device); },
                              logWriter.get(), &tallies);
        // The refused row is a row of the worker's result, so it is handed back as its key.
        if (outcome.refusedRow >= 0)
            refusedKey = orders.keyAt(outcome.refusedRow);
    } catch (const Error& e) {
        outcome.status = BatchOutcome::Status::Failed;
        outcome.message = e.message();
    } catch (const std::exception& e) {
        // Nothing may leave the thread's function.
        outcome.status = BatchOutcome::Status::Failed;
        outcome.message = QString::fromLocal8Bit(e.what());
    }
    return outcome;
}

} // namespace zorvex
