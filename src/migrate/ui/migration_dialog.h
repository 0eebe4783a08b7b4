#pragma once

#include "common/app_dir.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace zorvex {

class MigrationWorker;

// The window of 数据 → "迁移旧店铺数据…": it first reads the old shop folder without writing
// anything and shows what would be migrated, then on "开始迁移" migrates it into the working
// folder with the step being done under a busy bar, and ends with the report, naming where the
// old working folder was kept. The window cannot be closed while a run is going.
class MigrationDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("迁移旧店铺数据");
    static inline const QString StartText = QStringLiteral("开始迁移");
    static inline const QString CloseText = QStringLiteral("返回");
    static inline const QString RestartText = QStringLiteral("重新启动");

    MigrationDialog(QString sourceRoot, AppDir target, QWidget* parent = nullptr);
    ~MigrationDialog() override;

    // Whether the working folder was replaced: the program must open it again.
    bool migrated() const { return m_migrated; }
    // From the start of a dry or real run until its end is shown.
    bool isRunning() const;

    QLabel* heading() const { return m_heading; }
    QLabel* stepLabel() const { return m_step; }
    QProgressBar* progress() const { return m_progress; }
    QPlainTextEdit* report() const { return m_report; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* closeButton() const { return m_close; }

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void startRun();
    void setRunning(bool running);
    void dryRunFinished(bool ok, const QString& text);
    void runFinished(bool ok, const QString& text, const QString& backup);

    const QString m_sourceRoot;
    const AppDir m_target;
    MigrationWorker* m_worker = nullptr;
    bool m_dryRunStarted = false;
    bool m_real = false;
    bool m_migrated = false;
    bool m_busy = false;

    QLabel* m_heading = nullptr;
    QLabel* m_step = nullptr;
    QProgressBar* m_progress = nullptr;
    QPlainTextEdit* m_report = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace zorvex
