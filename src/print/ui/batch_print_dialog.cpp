/*
 * Builds the batch printing window and runs its jobs. A Current-range job prints synchronously
 * through m_batch, which chooses the printer in its callback. Every other range is planned here,
 * the printer is chosen on this thread, and a BatchWorker paints and reports progress and its end
 * by signals. Both paths end in finish, which resets the buttons, rereads the tallies and closes
 * the window when a close was asked for during the job. While no job runs, activate reloads the
 * printers, the feed direction, the auto-set flag, the counts and the offsets each time the window
 * is activated.
 */
#include "print/ui/batch_print_dialog.h"

#include "common/error.h"
#include "common/prompter.h"
#include "common/screen_centre.h"
#include "designer/form_editor.h"
#include "designer/ui/enter_key_filter.h"
#include "print/form_print_job.h"
#include "print/printers.h"
#include "print/ui/printer_choice.h"
#include "storage/data_module.h"
#include "template/template_session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace zorvex {

namespace {

// Red is also what tick and isWorkLabelRed compare against, so the blink state lives in the
// label's palette.
const QColor Red(Qt::red);
const QColor Blue(Qt::blue);

// These boxes show values the dialog computes; the user cannot edit them.
QLineEdit* readOnlyBox(const QString& text = {})
{
    auto* box = new QLineEdit(text);
    box->setReadOnly(true);
    return box;
}

} // namespace

// m_batch shares the editor's form model, and m_tallies reads and writes under the data's app
// folder.
BatchPrintDialog::BatchPrintDialog(const Parts& parts, QWidget* parent)
    : QDialog(parent), m_data(parts.data), m_session(parts.session), m_editor(parts.editor), m_prompter(parts.prompter),
      m_selectedRows(parts.selectedRows), m_tallies(parts.data.appDir()),
      m_batch(parts.data, parts.session, parts.editor.model())
{
    setWindowTitle(QStringLiteral("批量打印信封"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildPrinterGroup());
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildRangeGroup());
    middle->addWidget(buildParameterGroup());
    layout->addLayout(middle);

    auto* numbering = new QHBoxLayout;
    numbering->addWidget(new QLabel(QStringLiteral("快递单起始号：")));
    numbering->addWidget(new QLineEdit);
    numbering->addWidget(new QLabel(QStringLiteral("连续打印尾数自动加1，自动记录单号")));
    layout->addLayout(numbering);

    m_autoSetPrinter = new QCheckBox(QStringLiteral("自动设置打印机"));
    layout->addWidget(m_autoSetPrinter);
    // The menu item 自动设置打印机 shows the same flag.
    connect(m_autoSetPrinter, &QCheckBox::toggled, &m_editor, &FormEditor::setAutoSetPrinter);
    // Signals are blocked so that echoing the editor's flag does not call setAutoSetPrinter again
    // and loop.
    connect(&m_editor, &FormEditor::autoSetPrinterShown, this, [this](bool on) {
        const QSignalBlocker quiet(m_autoSetPrinter);
        m_autoSetPrinter->setChecked(on);
    });

    auto* buttons = new QHBoxLayout;
    m_start = new QPushButton(QStringLiteral("开始打印"));
    m_start->setDefault(true);
    m_continue = new QPushButton(QStringLiteral("继续打印"));
    // 继续打印 becomes usable only through chooseRange, while the span range is chosen.
    m_continue->setEnabled(false);
    m_stop = new QPushButton(QStringLiteral("停止打印"));
    m_stop->setEnabled(false);
    m_return = new QPushButton(QStringLiteral("返回"));
    for (QPushButton* button : {m_start, m_continue, m_stop, m_return})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(m_start, &QPushButton::clicked, this, &BatchPrintDialog::startPrinting);
    connect(m_stop, &QPushButton::clicked, this, &BatchPrintDialog::stopPrinting);
    // The counts are in the files since each job ended; 返回 only closes.
    connect(m_return, &QPushButton::clicked, this, &QDialog::accept);
    EnterKeyFilter::install(*this);

    m_blink = new QTimer(this);
    // A 500 ms interval flips the label's background to red and back once a second while a job
    // runs.
    m_blink->setInterval(500);
    connect(m_blink, &QTimer::timeout, this, &BatchPrintDialog::tick);

    // Progress from the synchronous path updates the same counter that the worker's signal does.
    m_batch.setProgress([this](int drawn, int planned) { showProgress(drawn, planned); });
    // Fills the widgets once before the window is shown; event repeats this on later activations.
    activate();
}

BatchPrintDialog::~BatchPrintDialog() = default;

QWidget* BatchPrintDialog::buildPrinterGroup()
{
    auto* group = new QGroupBox(QStringLiteral("打印机"));
    auto* layout = new QVBoxLayout(group);
    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("名称：")));
    m_printers = new QComboBox;
    m_printers->setMinimumWidth(240);
    name->addWidget(m_printers, 1);
    layout->addLayout(name);
    // activated comes only from the user's choice, so picking an entry changes the CUPS default at
    // once, and a failure is shown through the prompter.
    connect(m_printers, &QComboBox::activated, this, [this](int index) {
        showingError(m_prompter, [&] { Printers::setDefaultPrinter(m_printers->itemText(index)); });
    });

    auto* row = new QHBoxLayout;
    auto* feed = new QGroupBox(QStringLiteral("快递进纸方向"));
    auto* feedLayout = new QHBoxLayout(feed);
    m_horizontal = new QRadioButton(QStringLiteral("水平"));
    m_vertical = new QRadioButton(QStringLiteral("垂直"));
    feedLayout->addWidget(m_horizontal);
    feedLayout->addWidget(m_vertical);
    // Only the user's choice stores the direction; activation shows it with signals blocked.
    connect(m_horizontal, &QRadioButton::toggled, this, [this](bool on) { if (on) m_editor.chooseDirection(0); });
    connect(m_vertical, &QRadioButton::toggled, this, [this](bool on) { if (on) m_editor.chooseDirection(1); });
    row->addWidget(feed);

    auto* offsets = new QGroupBox(QStringLiteral("位置校正"));
    auto* offsetLayout = new QFormLayout(offsets);
    m_offsetX = readOnlyBox();
    m_offsetY = readOnlyBox();
    offsetLayout->addRow(QStringLiteral("水平"), m_offsetX);
    offsetLayout->addRow(QStringLiteral("垂直"), m_offsetY);
    row->addWidget(offsets);
    layout->addLayout(row);

    auto* pdf = new QHBoxLayout;
    m_toPdf = new QCheckBox(QStringLiteral("打印到PDF文件："));
    // The PDF path defaults to 快递单.pdf in the app root and can be edited only while the box is
    // ticked.
    m_pdfPath = new QLineEdit(QDir(m_data.appDir().root()).filePath(QStringLiteral("快递单.pdf")));
    m_pdfPath->setEnabled(false);
    connect(m_toPdf, &QCheckBox::toggled, m_pdfPath, &QLineEdit::setEnabled);
    pdf->addWidget(m_toPdf);
    pdf->addWidget(m_pdfPath, 1);
    layout->addLayout(pdf);
    return group;
}

QWidget* BatchPrintDialog::buildRangeGroup()
{
    auto* group = new QGroupBox(QStringLiteral("打印范围"));
    auto* layout = new QVBoxLayout(group);
    m_all = new QRadioButton(QStringLiteral("全部"));
    m_current = new QRadioButton(QStringLiteral("当前记录"));
    m_selected = new QRadioButton(QStringLiteral("选定记录区域"));
    m_span = new QRadioButton(QStringLiteral("记录范围"));
    m_current->setChecked(true);
    auto* choices = new QButtonGroup(group);
    for (QRadioButton* button : {m_all, m_current, m_selected, m_span}) {
        choices->addButton(button);
        layout->addWidget(button);
        // clicked, not toggled, so only the user's click runs chooseRange; the initial disabled
        // span boxes are set by hand below.
        connect(button, &QRadioButton::clicked, this, &BatchPrintDialog::chooseRange);
    }
    auto* span = new QHBoxLayout;
    m_from = new QLineEdit(QStringLiteral("1"));
    m_to = new QLineEdit(QStringLiteral("1"));
    span->addWidget(new QLabel(QStringLiteral("从")));
    span->addWidget(m_from);
    span->addWidget(new QLabel(QStringLiteral("到")));
    span->addWidget(m_to);
    layout->addLayout(span);
    m_from->setEnabled(false);
    m_to->setEnabled(false);
    return group;
}

QWidget* BatchPrintDialog::buildParameterGroup()
{
    auto* group = new QGroupBox(QStringLiteral("打印参数"));
    auto* layout = new QFormLayout(group);
    m_copies = new QSpinBox;
    // The copies box is limited to 1 to 10000.
    m_copies->setRange(1, 10000);
    m_copies->setValue(1);
    layout->addRow(QStringLiteral("打印份数："), m_copies);
    m_today = readOnlyBox(QStringLiteral("0"));
    m_total = readOnlyBox(QStringLiteral("0"));
    layout->addRow(QStringLiteral("今天打印快递"), m_today);
    layout->addRow(QStringLiteral("累计打印快递"), m_total);
    m_workLabel = new QLabel(QStringLiteral("工作状态"));
    m_workLabel->setAutoFillBackground(true);
    // Wide enough for every state it shows.
    m_workLabel->setMinimumWidth(m_workLabel->fontMetrics().horizontalAdvance(QStringLiteral("打印任务完成∷")));
    m_work = readOnlyBox();
    layout->addRow(m_workLabel, m_work);
    return group;
}

// Current, and any value not listed, maps to m_current.
QRadioButton* BatchPrintDialog::rangeButton(BatchRange range) const
{
    switch (range) {
    case BatchRange::All: return m_all;
    case BatchRange::Span: return m_span;
    case BatchRange::Selected: return m_selected;
    case BatchRange::Current: break;
    }
    return m_current;
}

// With no range button checked, the result is Current.
BatchRange BatchPrintDialog::chosenRange() const
{
    if (m_all->isChecked())
        return BatchRange::All;
    if (m_span->isChecked())
        return BatchRange::Span;
    if (m_selected->isChecked())
        return BatchRange::Selected;
    return BatchRange::Current;
}

// Returns without showing the window when the editor's offsets fail its check; exec blocks until
// the window closes.
void BatchPrintDialog::runModal(const Parts& parts, QWidget* parent)
{
    if (!parts.editor.checkedOffsets())
        return;
    BatchPrintDialog dialog(parts, parent);
    dialog.setWindowTitle(QStringLiteral("批量打印:  ") + parts.session.name());
    dialog.adjustSize();
    dialog.move(centredOnScreen(dialog.size()));
    dialog.exec();
}

bool BatchPrintDialog::event(QEvent* event)
{
    // While a job runs, activation leaves the widgets as they are.
    if (event->type() == QEvent::WindowActivate && !isPrinting())
        activate();
    return QDialog::event(event);
}

void BatchPrintDialog::activate()
{
    {
        // Blocked so that showing the stored direction does not call chooseDirection and store it
        // again.
        const QSignalBlocker quietH(m_horizontal);
        const QSignalBlocker quietV(m_vertical);
        (m_session.record().feedDirection() != 0 ? m_vertical : m_horizontal)->setChecked(true);
    }
    // This checkbox is not blocked, so toggling it here also reaches
    // FormEditor::setAutoSetPrinter.
    m_autoSetPrinter->setChecked(m_session.record().autoSetPrinter());
    {
        // If the default printer is not in the list, findText gives -1 and no entry is current.
        const QSignalBlocker quiet(m_printers);
        m_printers->clear();
        m_printers->addItems(Printers::available());
        m_printers->setCurrentIndex(m_printers->findText(Printers::defaultPrinter()));
    }
    // Counts are reread from the tally files on each activation, not kept in the dialog.
    showCounts();
    // Checked after the session's flag is shown, so the config file overrides the flag, and the
    // toggle passes it on to the editor.
    if (PrintTallies::autoSetPrinterForced(m_data.appDir()))
        m_autoSetPrinter->setChecked(true);
    m_offsetX->setText(m_editor.offsetXText());
    m_offsetY->setText(m_editor.offsetYText());
}

void BatchPrintDialog::showCounts()
{
    const QDate today = QDate::currentDate();
    m_today->setText(QString::number(m_tallies.daily(today)));
    m_total->setText(QString::number(m_tallies.total()));
}

void BatchPrintDialog::chooseRange()
{
    // The from and to boxes and 继续打印 are usable only for the span range.
    const bool span = m_span->isChecked();
    m_from->setEnabled(span);
    m_to->setEnabled(span);
    m_continue->setEnabled(span);
    if (span)
        m_from->setFocus();
}

void BatchPrintDialog::setWorkLabel(const QString& text, const QColor& textColor)
{
    m_workLabel->setText(text);
    // Starting from the dialog's palette also resets the background, which clears any red left by
    // tick; an invalid colour keeps the dialog's text colour.
    QPalette colours = palette();
    if (textColor.isValid())
        colours.setColor(QPalette::WindowText, textColor);
    m_workLabel->setPalette(colours);
}

void BatchPrintDialog::tick()
{
    // Switches between red and the dialog's own window colour, so the stop after finish leaves
    // either one until setWorkLabel resets it.
    QPalette colours = m_workLabel->palette();
    const bool red = colours.color(QPalette::Window) == Red;
    colours.setColor(QPalette::Window, red ? palette().color(QPalette::Window) : Red);
    m_workLabel->setPalette(colours);
}

bool BatchPrintDialog::isWorkLabelRed() const
{
    return m_workLabel->palette().color(QPalette::Window) == Red;
}

void BatchPrintDialog::showProgress(int drawn, int planned)
{
    // m_printCount follows the forms drawn so far; finish replaces it with the outcome's count.
    m_printCount = drawn;
    m_work->setText(QStringLiteral("%1/%2").arg(drawn).arg(planned));
}

void BatchPrintDialog::startPrinting()
{
    // A second start while a job runs is ignored.
    if (isPrinting())
        return;
    m_printing = true;
    m_printCount = 0;
    m_work->setText(QStringLiteral("0"));
    setWorkLabel(QStringLiteral("正在打印∷∷"), QColor());
    m_start->setEnabled(false);
    // 返回 is disabled during a job; closing instead goes through closeEvent or reject, which wait
    // for the job.
    m_return->setEnabled(false);
    m_stop->setEnabled(true);
    m_blink->start();

    const BatchRange range = chosenRange();
    BatchRequest request;
    request.range = range;
    request.from = m_from->text();
    request.to = m_to->text();
    request.copies = m_copies->value();
    // The window is modal, so the boxes read at its opening still hold whole numbers.
    request.offsets = m_editor.offsets().value_or(PrintOffsets{});
    // The selected rows are asked for only for the Selected range, and only when a provider was
    // given.
    if (range == BatchRange::Selected && m_selectedRows)
        request.selectedRows = m_selectedRows();

    const bool toPdf = m_toPdf->isChecked();
    const QString pdfPath = m_pdfPath->text();
    const QString printerName = m_printers->currentText();
    // Every range except Current goes to the worker; the Current path below blocks this thread
    // until printing ends.
    if (range != BatchRange::Current) {
        startWorker(request, toPdf, pdfPath, printerName);
        return;
    }
    BatchOutcome outcome;
    try {
        // The log and the tallies go into the job, so each form is logged and counted when the job
        // ends, not when the window closes.
        PrintLogWriter log(m_data.databases().printLog());
        outcome = m_batch.print(request,
                                [&](const QPageLayout* formPaper) -> std::unique_ptr<QPrinter> {
                                    if (!toPdf)
                                        return choosePrinter(this, printerName, formPaper);
                                    // A file has no printer dialog: always the form's own paper.
                                    const QPageLayout paper = m_batch.formPrinter().formPaper();
                                    return FormPrintJob::makePrinter(PrintTarget::pdf(pdfPath), &paper);
                                },
                                &log, &m_tallies);
        // The data module reopens the print log only after this job drew forms and the log is
        // open.
        if (outcome.drawn > 0 && m_data.databases().printLog().isOpen())
            m_data.openPrintLog();
    } catch (const Error& e) {
        // An Error becomes a Failed outcome, so finish still restores the buttons and shows the
        // message.
        outcome.status = BatchOutcome::Status::Failed;
        outcome.message = e.message();
    }
    finish(outcome, range);
}

void BatchPrintDialog::startWorker(const BatchRequest& request, bool toPdf, const QString& pdfPath,
                                   const QString& printerName)
{
    BatchOutcome outcome;
    try {
        const BatchPlan plan = planBatch(request, m_data.orders().recordCount());
        outcome.planned = plan.forms();
        // With nothing planned, finish runs at once and no printer is chosen.
        if (outcome.planned == 0) {
            finish(outcome, request.range);
            return;
        }
        // The printer is chosen here: its dialog belongs to this thread; the worker only paints.
        const QPageLayout paper = m_batch.formPrinter().formPaper();
        std::unique_ptr<QPrinter> printer =
            toPdf ? FormPrintJob::makePrinter(PrintTarget::pdf(pdfPath), &paper)
                  : choosePrinter(this, printerName, m_session.record().autoSetPrinter() ? &paper : nullptr);
        // A null printer means the choice was cancelled, which ends the job without a worker.
        if (!printer) {
            outcome.status = BatchOutcome::Status::PrinterCancelled;
            finish(outcome, request.range);
            return;
        }
        // Each job gets a fresh worker that replaces the previous one.
        m_worker = std::make_unique<BatchWorker>(m_data, m_session, m_editor.model());
        connect(m_worker.get(), &BatchWorker::progressed, this, &BatchPrintDialog::showProgress);
        const BatchRange range = request.range;
        // The range is captured by value because the request is gone when the worker finishes.
        connect(m_worker.get(), &BatchWorker::finished, this, [this, range](const BatchOutcome& done, qint64 refusedKey) {
            if (done.drawn > 0 && m_data.databases().printLog().isOpen())
                m_data.openPrintLog();
            // The refused record is the one on screen when its message is shown.
            if (refusedKey >= 0)
                m_data.orders().gotoBookmark(refusedKey);
            finish(done, range);
        });
        m_worker->start(plan, request.offsets, std::move(printer), m_data.databases().printLog().isOpen(), m_tallies);
    } catch (const Error& e) {
        outcome.status = BatchOutcome::Status::Failed;
        outcome.message = e.message();
        finish(outcome, request.range);
    }
}

void BatchPrintDialog::finish(const BatchOutcome& outcome, BatchRange range)
{
    using S = BatchOutcome::Status;
    // The timer is stopped first, so no tick can recolour the label after setWorkLabel resets it.
    m_blink->stop();
    m_stop->setEnabled(false);
    m_start->setEnabled(true);
    m_return->setEnabled(true);
    m_printCount = outcome.drawn;
    m_work->setText(QString::number(m_printCount));
    showCounts();
    // Only a job that printed everything gets the blue completed state; a stop, a failure, nothing
    // to print and a cancelled printer each get their own text in the default colour.
    switch (outcome.status) {
    case S::Printed: setWorkLabel(QStringLiteral("打印任务完成"), Blue); break;
    case S::Cancelled: setWorkLabel(QStringLiteral("打印已停止"), QColor()); break;
    case S::Failed: setWorkLabel(QStringLiteral("打印没有完成"), QColor()); break;
    case S::NothingToPrint:
    case S::PrinterCancelled: setWorkLabel(QStringLiteral("没有打印快递单"), QColor()); break;
    }
    // The outcome's own message wins; a Selected job that found no rows gets a prompt of its own.
    if (!outcome.message.isEmpty())
        m_prompter.message(outcome.message);
    else if (outcome.status == S::NothingToPrint && range == BatchRange::Selected)
        m_prompter.message(QStringLiteral("没有选定要打印的记录！"));
    // After a failed span job that drew nothing, focus goes to the to box for the exact 打印范围设置错误！
    // message and to the from box for any other.
    if (range == BatchRange::Span && outcome.status == S::Failed && outcome.drawn == 0)
        (outcome.message == QStringLiteral("打印范围设置错误！") ? m_to : m_from)->setFocus();
    // Cleared before jobFinished and the delayed close, so both see the window as idle.
    m_printing = false;
    Q_EMIT jobFinished();
    // A close asked for during the job takes effect only here, after its forms were counted.
    if (m_closeWhenDone)
        QDialog::reject();
}

void BatchPrintDialog::stopPrinting()
{
    // The synchronous batch and the worker are both asked to stop; only the one doing the work is
    // affected.
    m_batch.requestCancel();
    if (m_worker)
        m_worker->cancel();
}

void BatchPrintDialog::closeEvent(QCloseEvent* event)
{
    // A job ends before the window closes: its forms are then printed, logged and counted.
    if (isPrinting()) {
        // The close is ignored and the job stopped; finish closes the window once the job has
        // ended.
        m_closeWhenDone = true;
        stopPrinting();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void BatchPrintDialog::reject()
{
    // Escape and other rejects wait for the running job the same way closeEvent does.
    if (isPrinting()) {
        m_closeWhenDone = true;
        stopPrinting();
        return;
    }
    QDialog::reject();
}

} // namespace zorvex
