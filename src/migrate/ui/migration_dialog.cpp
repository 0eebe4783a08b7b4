/*
 * Provides a dialog that starts a dry run when it is first shown, shows its report, and runs the
 * real migration through a MigrationWorker when the start button is pressed. One finished signal
 * serves both runs, and m_real decides which handler receives it. While a run is busy the close
 * button is disabled and reject() is ignored. After a successful real run the close button is
 * relabelled, and closing accepts the dialog instead of rejecting it.
 */
#include "migrate/ui/migration_dialog.h"

#include "migrate/migration_worker.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvex {

MigrationDialog::MigrationDialog(QString sourceRoot, AppDir target, QWidget* parent)
    : QDialog(parent), m_sourceRoot(std::move(sourceRoot)), m_target(std::move(target))
{
    setWindowTitle(Caption);
    auto* layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);
    m_step = new QLabel(this);
    layout->addWidget(m_step);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);
    m_report = new QPlainTextEdit(this);
    m_report->setReadOnly(true);
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_report->setMinimumSize(900, 420);
    layout->addWidget(m_report, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_start = new QPushButton(StartText, this);
    // Start stays disabled until a dry run succeeds.
    m_start->setEnabled(false);
    m_close = new QPushButton(CloseText, this);
    buttons->addWidget(m_start);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    // The worker is a child of the dialog, so its destructor, which waits for a running thread,
    // runs when the dialog is destroyed.
    m_worker = new MigrationWorker(m_sourceRoot, m_target, this);
    // Steps arrive queued from the worker's thread and go straight into the step label.
    connect(m_worker, &MigrationWorker::stepped, m_step, &QLabel::setText);
    connect(m_worker, &MigrationWorker::finished, this, [this](bool ok, const QString& text, const QString& backup) {
        if (m_real)
            runFinished(ok, text, backup);
        else
            dryRunFinished(ok, text);
    });
    connect(m_start, &QPushButton::clicked, this, &MigrationDialog::startRun);
    connect(m_close, &QPushButton::clicked, this, [this] {
        // Closing gives Accepted only after a successful real run, otherwise Rejected.
        if (m_migrated)
            accept();
        else
            reject();
    });
    m_heading->setText(QStringLiteral("正在读取旧店铺文件夹 %1，先试迁移一遍，不改动任何文件……").arg(QDir::toNativeSeparators(m_sourceRoot)));
}

MigrationDialog::~MigrationDialog() = default;

bool MigrationDialog::isRunning() const
{
    return m_busy;
}

void MigrationDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent fires on every show; the flag starts the dry run only the first time.
    if (m_dryRunStarted)
        return;
    m_dryRunStarted = true;
    setRunning(true);
    m_worker->startDryRun();
}

void MigrationDialog::reject()
{
    // The working folder is being replaced; leaving now would hide how it ended.
    if (isRunning())
        return;
    QDialog::reject();
}

void MigrationDialog::setRunning(bool running)
{
    m_busy = running;
    // A 0..0 range turns the bar into a busy indicator while running; 0..1 at value 1 shows it
    // full once done.
    m_progress->setRange(0, running ? 0 : 1);
    m_progress->setValue(running ? 0 : 1);
    // Start is disabled in both states, and only a successful dry run enables it again.
    m_start->setEnabled(false);
    m_close->setEnabled(!running);
    if (!running)
        m_step->clear();
}

void MigrationDialog::dryRunFinished(bool ok, const QString& text)
{
    setRunning(false);
    if (!ok) {
        // After a failure, the bar is emptied again once setRunning has filled it.
        m_progress->setValue(0);
        m_heading->setText(QStringLiteral("不能迁移：%1").arg(text));
        m_report->clear();
        return;
    }
    const QString target = QDir::toNativeSeparators(QFileInfo(m_target.root()).absoluteFilePath());
    m_heading->setText(QStringLiteral("试迁移完成，没有改动任何文件。下面是将要迁移的内容。点“%1”把 %2 迁移到工作文件夹 %3%4。")
                           .arg(StartText, QDir::toNativeSeparators(m_sourceRoot), target,
                                m_target.exists() ? QStringLiteral("；原来的工作文件夹改名保存在它旁边") : QString()));
    m_report->setPlainText(text);
    // This is the only place the start button becomes clickable, so a real run follows a
    // successful dry run.
    m_start->setEnabled(true);
}

void MigrationDialog::startRun()
{
    // Set before starting, so the finished signal is routed to runFinished.
    m_real = true;
    m_heading->setText(QStringLiteral("正在迁移 %1，请稍候……").arg(QDir::toNativeSeparators(m_sourceRoot)));
    m_report->clear();
    setRunning(true);
    m_worker->startRun();
}

void MigrationDialog::runFinished(bool ok, const QString& text, const QString& backup)
{
    setRunning(false);
    if (!ok) {
        m_progress->setValue(0);
        // A failed real run leaves start disabled, so another attempt needs the dialog opened
        // again.
        m_heading->setText(QStringLiteral("迁移没有完成，工作文件夹没有改动：%1").arg(text));
        return;
    }
    // From here, closing the dialog accepts it.
    m_migrated = true;
    m_heading->setText(QStringLiteral("迁移完成。%1点“%2”，Zorvex 用迁移来的数据重新打开。")
                           .arg(backup.isEmpty() ? QString()
                                                 : QStringLiteral("原来的工作文件夹保存在 %1。").arg(QDir::toNativeSeparators(backup)),
                                RestartText));
    m_report->setPlainText(text);
    m_close->setText(RestartText);
}

} // namespace zorvex
