#pragma once

#include "common/app_dir.h"
#include "import/csv_table.h"
#include "import/import_mapping.h"
#include "storage/shop_access.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>

namespace zorvex {

class DataModule;

// Runs one import of a loaded CSV table on a thread of its own. A database connection serves
// only the thread that made it, so the worker opens the order source the window's data has open
// (the local file or the server) on its own connections, opens the same order table and imports
// through its own orders dataset with the same rules: all rows or none. Progress and the end
// arrive as queued signals on the thread that started it; cancel() is honoured at the next
// progress step.
class ImportWorker : public QObject {
    Q_OBJECT
public:
    // `table` must stay unchanged until finished() arrives.
    ImportWorker(const DataModule& data, const CsvTable& table, ImportMapping mapping, QObject* parent = nullptr);
    // Cancels a running import and waits for its thread.
    ~ImportWorker() override;

    void start();
    void cancel() { m_cancelled = true; }
    bool isRunning() const { return m_thread && m_thread->isRunning(); }

Q_SIGNALS:
    void progressed(int done, int total);
    // The message to show: rows imported, cancelled, or why nothing was imported.
    void finished(const QString& message);

private:
    QString run();

    const AppDir m_appDir;
    const ShopTask m_task;
    const CsvTable& m_table;
    const ImportMapping m_mapping;
    std::atomic<bool> m_cancelled{false};
    std::unique_ptr<QThread> m_thread;
};

} // namespace zorvex
