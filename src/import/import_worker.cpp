#include "import/import_worker.h"

#include "common/error.h"
#include "import/order_import.h"
#include "import/remembered_mappings.h"
#include "storage/data_module.h"
#include "storage/opened_shop.h"
#include "storage/shop_access.h"

namespace zorvex {

namespace {

// The window's order source and table; the import adds to the whole table, not to the rows shown.
ShopTask importTask(const DataModule& window)
{
    ShopTask task(ShopAccess::OrderTable, window.currentTableName());
    task.serverMode = window.isServerMode();
    return task;
}

} // namespace

ImportWorker::ImportWorker(const DataModule& data, const CsvTable& table, ImportMapping mapping, QObject* parent)
    : QObject(parent),
      m_appDir(data.appDir()),
      m_task(importTask(data)),
      m_table(table),
      m_mapping(std::move(mapping))
{
}

ImportWorker::~ImportWorker()
{
    if (m_thread) {
        cancel();
        m_thread->wait();
    }
}

void ImportWorker::start()
{
    if (isRunning())
        return;
    m_cancelled = false;
    // Signals emitted on the worker's thread reach receivers on this one queued.
    m_thread.reset(QThread::create([this] { Q_EMIT finished(run()); }));
    m_thread->start();
}

QString ImportWorker::run()
{
    try {
        const OpenedShop shop = ShopAccess::open(m_appDir, m_task);
        const OrderImport::Outcome outcome = OrderImport(shop.data()).run(m_table, m_mapping, [this](int done, int total) {
            Q_EMIT progressed(done, total);
            return !m_cancelled.load();
        });
        if (outcome.cancelled)
            return OrderImport::CancelledMessage;
        QString message = OrderImport::doneMessage(outcome);
        // The rows are committed; a pairing that cannot be kept is only mentioned.
        try {
            RememberedMappings(m_appDir).remember(m_mapping);
        } catch (const Error& e) {
            message += u'\n' + e.message();
        }
        return message;
    } catch (const Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        // Nothing may leave the thread's function; the import rolled back before this.
        return QString::fromLocal8Bit(e.what());
    }
}

} // namespace zorvex
