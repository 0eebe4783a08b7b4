/*
 * Runs ShopMigration on a QThread created for each start, forwarding progress steps and the
 * outcome as signals. The thread object is kept until the next start or destruction, both of which
 * wait for it.
 */
#include "migrate/migration_worker.h"

#include "common/error.h"
#include "migrate/shop_migration.h"

namespace zorvex {

MigrationWorker::MigrationWorker(QString sourceRoot, AppDir target, QObject* parent)
    : QObject(parent), m_sourceRoot(std::move(sourceRoot)), m_target(std::move(target))
{
}

MigrationWorker::~MigrationWorker()
{
    if (m_thread)
        m_thread->wait();
}

void MigrationWorker::start(bool real)
{
    // A second start while one runs is ignored, so one worker never runs two migrations at once.
    if (isRunning())
        return;
    // The previous thread is joined before its QThread is replaced, since destroying a QThread
    // still running is fatal.
    if (m_thread)
        m_thread->wait();
    // Signals emitted on the worker's thread reach receivers on this one queued.
    m_thread.reset(QThread::create([this, real] {
        ShopMigration migration(m_sourceRoot, m_target);
        // The callback emits from the worker thread; the lambda captures this, which the
        // destructor's wait keeps alive.
        migration.setProgress([this](const QString& step) { Q_EMIT stepped(step); });
        try {
            const MigrationReport report = real ? migration.run() : migration.dryRun();
            // The backup path is non-empty only after a real run that replaced an existing folder.
            Q_EMIT finished(true, report.text(), report.backup);
        } catch (const Error& e) {
            Q_EMIT finished(false, e.message(), QString());
        } catch (const std::exception& e) {
            // Nothing may leave the thread's function.
            Q_EMIT finished(false, QString::fromLocal8Bit(e.what()), QString());
        }
    }));
    m_thread->start();
}

} // namespace zorvex
