#pragma once

#include "common/app_dir.h"

#include <QObject>
#include <QThread>
#include <memory>

namespace zorvex {

// Runs a migration's dry run or real run (ShopMigration) on a thread of its own, so the window
// stays responsive while the Access databases are read. Steps and the end arrive as queued
// signals on the thread that started it. A migration cannot be cancelled halfway; the
// destructor waits for a running one.
class MigrationWorker : public QObject {
    Q_OBJECT
public:
    MigrationWorker(QString sourceRoot, AppDir target, QObject* parent = nullptr);
    ~MigrationWorker() override;

    void startDryRun() { start(false); }
    void startRun() { start(true); }
    bool isRunning() const { return m_thread && m_thread->isRunning(); }

Q_SIGNALS:
    void stepped(const QString& text);
    // `ok`: the report's text in `text`, and for a real run where the old folder now is (empty
    // when there was none); else why it failed, with nothing changed.
    void finished(bool ok, const QString& text, const QString& backup);

private:
    void start(bool real);

    const QString m_sourceRoot;
    const AppDir m_target;
    std::unique_ptr<QThread> m_thread;
};

} // namespace zorvex
