/*
 * Lays out the orders on sheets of the label paper in use and shows one page of the sheet at a
 * time as an image, with printing of the page shown or of all pages. arrange() reads the paper in
 * use, asks LabelPrinter for a LabelSheet and returns to page 1. redraw() paints the current page
 * at the chosen scale, with the offsets given at construction and the page-number position from
 * the spin box. When arranging fails, m_sheet stays empty; the view and page text are then blank
 * and both print actions do nothing. Choosing paper through PaperDialog re-arranges from scratch.
 */
#include "print/ui/label_preview_window.h"

#include "common/prompter.h"
#include "print/form_print_job.h"
#include "print/label_paper.h"
#include "print/preview_scale.h"
#include "print/printers.h"
#include "print/ui/paper_dialog.h"
#include "print/ui/printer_choice.h"
#include "template/template_session.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zorvex {

const QString LabelPreviewWindow::Caption = QStringLiteral("打印预览窗口");

namespace {
const QString NoPrinterMessage = QStringLiteral("没有安装打印机！");
} // namespace

LabelPreviewWindow::LabelPreviewWindow(DataModule& data, TemplateSession& session, FormModel& form,
                                       Prompter& prompter, PrintOffsets offsets, QWidget* parent)
    : QDialog(parent), m_data(data), m_session(session), m_form(form), m_prompter(prompter), m_offsets(offsets),
      m_printer(data, session, form)
{
    setWindowTitle(Caption);
    auto* bar = new QHBoxLayout;
    m_scaleLabel = new QLabel(QStringLiteral("比例"));
    m_scaleLabel->setToolTip(QStringLiteral("单击打印全部页面"));
    m_scaleLabel->setCursor(Qt::PointingHandCursor);
    // A mouse release on the 比例 label is routed through eventFilter() to printAllPages().
    m_scaleLabel->installEventFilter(this);
    m_scale = new QComboBox;
    for (const PreviewScale& choice : PreviewScale::choices())
        m_scale->addItem(choice.caption);
    m_scale->setCurrentIndex(PreviewScale::InitialChoice);
    auto* previous = new QPushButton(QStringLiteral("前一页"));
    auto* next = new QPushButton(QStringLiteral("后一页"));
    m_pageLabel = new QLabel;
    auto* positionLabel = new QLabel(QStringLiteral("页码位置"));
    m_pageNumberMm = new QSpinBox;
    // The page-number position is bounded by LabelSheet's limits, and each change repaints the
    // page.
    m_pageNumberMm->setRange(LabelSheet::MinPageNumberMm, LabelSheet::MaxPageNumberMm);
    m_pageNumberMm->setValue(LabelSheet::DefaultPageNumberMm);
    auto* print = new QPushButton(QStringLiteral("打印"));
    print->setToolTip(QStringLiteral("打印当前显示页面"));
    auto* paper = new QPushButton(QStringLiteral("设置纸张"));
    auto* close = new QPushButton(QStringLiteral("关闭预览"));
    for (QPushButton* button : {previous, next, print, paper, close})
        button->setAutoDefault(false);
    bar->addWidget(m_scaleLabel);
    bar->addWidget(m_scale);
    bar->addWidget(previous);
    bar->addWidget(next);
    bar->addWidget(m_pageLabel);
    bar->addSpacing(12);
    bar->addWidget(positionLabel);
    bar->addWidget(m_pageNumberMm);
    bar->addStretch(1);
    bar->addWidget(print);
    bar->addWidget(paper);
    bar->addWidget(close);

    m_sheetView = new QLabel;
    m_sheetView->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_sheetView->setContentsMargins(10, 20, 10, 20);
    auto* scroll = new QScrollArea;
    scroll->setWidget(m_sheetView);
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);

    connect(m_scale, &QComboBox::currentIndexChanged, this, &LabelPreviewWindow::redraw);
    connect(m_pageNumberMm, &QSpinBox::valueChanged, this, &LabelPreviewWindow::redraw);
    connect(previous, &QPushButton::clicked, this, &LabelPreviewWindow::previousPage);
    connect(next, &QPushButton::clicked, this, &LabelPreviewWindow::nextPage);
    connect(print, &QPushButton::clicked, this, &LabelPreviewWindow::printPage);
    connect(paper, &QPushButton::clicked, this, &LabelPreviewWindow::choosePaper);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The sheet is arranged before the window is first shown, so it opens on page 1.
    arrange();
}

double LabelPreviewWindow::pxPerMm() const
{
    // A combo index of -1 falls back to choice 0.
    return PreviewScale::choices().at(std::max(0, m_scale->currentIndex())).pxPerMm;
}

void LabelPreviewWindow::arrange()
{
    m_paper = LabelPaperFiles(m_session.appDir()).sheetInUse();
    // The old sheet is dropped before arranging, so a failed arrange leaves no stale sheet from
    // the previous paper. The page goes back to 1 because the new sheet may have fewer pages.
    m_sheet.reset();
    m_page = 1;
    showingError(m_prompter, [&] { m_sheet = m_printer.arrange(m_paper); });
    redraw();
}

void LabelPreviewWindow::redraw()
{
    if (!m_sheet) {
        m_image = QImage();
        m_sheetView->setPixmap(QPixmap());
        m_pageLabel->setText(QString());
        return;
    }
    // The sheet's size in tenths of a millimetre is converted to pixels for the scale chosen.
    const QSize size = PreviewScale::pixels(pxPerMm(), m_sheet->sheetWidthTenths(), m_sheet->sheetHeightTenths());
    m_image = QImage(size, QImage::Format_RGB32);
    m_image.fill(Qt::white);
    showingError(m_prompter, [&] {
        QPainter painter(&m_image);
        // Offsets and the page-number position are applied at draw time, so changing the spin box
        // repaints without re-arranging.
        m_printer.drawPage(painter, *m_sheet, m_page, LabelDrawing::onScreen(pxPerMm(), m_offsets, m_pageNumberMm->value()));
    });
    m_sheetView->setPixmap(QPixmap::fromImage(m_image));
    // For example, page 2 of 5 reads "第 2 页 共 5 页".
    m_pageLabel->setText(QStringLiteral("第 %1 页 共 %2 页").arg(m_page).arg(pageCount()));
}

void LabelPreviewWindow::previousPage()
{
    // Paging is kept within 1..pageCount(); at either end the click does nothing, not even a
    // repaint.
    if (m_page > 1) {
        --m_page;
        redraw();
    }
}

void LabelPreviewWindow::nextPage()
{
    if (m_page < pageCount()) {
        ++m_page;
        redraw();
    }
}

void LabelPreviewWindow::printPage()
{
    // Printing needs a sheet with at least one page.
    if (!m_sheet || pageCount() == 0)
        return;
    showingError(m_prompter, [&] {
        const QPageLayout layout = m_sheet->pageLayout();
        // With automatic printer setup, the default printer and the sheet's page layout go to
        // choosePrinter, and having no printers at all is an error. Without it, an empty name and
        // no layout are passed.
        const bool automatic = m_session.record().autoSetPrinter();
        if (Printers::available().isEmpty() && automatic)
            throw Error(NoPrinterMessage);
        std::unique_ptr<QPrinter> printer = choosePrinter(this, automatic ? Printers::defaultPrinter() : QString(),
                                                          automatic ? &layout : nullptr);
        if (printer)
            m_printer.printPages(std::move(printer), *m_sheet, m_page, m_page, m_offsets, m_pageNumberMm->value());
    });
    redraw();
}

void LabelPreviewWindow::printAllPages()
{
    if (!m_sheet || pageCount() == 0)
        return;
    showingError(m_prompter, [&] {
        // This path ignores the automatic setup: it always passes an empty name with no layout,
        // and prints pages 1..pageCount().
        std::unique_ptr<QPrinter> printer = choosePrinter(this, QString(), nullptr);
        if (printer)
            m_printer.printPages(std::move(printer), *m_sheet, 1, pageCount(), m_offsets, m_pageNumberMm->value());
    });
    redraw();
}

void LabelPreviewWindow::choosePaper()
{
    PaperDialog dialog(m_session, m_prompter, this);
    // arrange() runs whatever exec() returns, because 保存 and choosing a paper in the dialog write
    // files before it closes.
    dialog.exec();
    arrange();
}

bool LabelPreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse release on the 比例 label is consumed here; all other events go to the default filter.
    if (watched == m_scaleLabel && event->type() == QEvent::MouseButtonRelease) {
        printAllPages();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zorvex
