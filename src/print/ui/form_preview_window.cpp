/*
 * Paints the current order's form onto a white image with FormPreview at the chosen scale, and
 * lets the user step through the orders, edit the left and top offsets, print the current order
 * and switch to the EMS form. Every one of these actions ends in redraw(), which builds a fresh
 * image and refreshes the page text. The texts of the offset boxes are copied into the
 * FormEditor's boxes whenever FormPreview accepts them, and when printing or switching to EMS
 * changes them. An event filter on the small EMS picture turns a click into showEmsForm().
 */
#include "print/ui/form_preview_window.h"

#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "designer/form_editor.h"
#include "print/preview_scale.h"
#include "storage/data_module.h"
#include "template/template_session.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zorvex {

namespace {
// These are pixel margins around the page inside the scroll area, and they are the same on
// opposite sides.
constexpr int PageLeft = 10; // the page's place in its scroll area
constexpr int PageTop = 4;
// Both paths are relative to the application directory; both files are optional, and a missing one
// only changes what is displayed.
const QString EmsPicture = QStringLiteral("set/ems.jpg");
const QString EmsAdvice = QStringLiteral("set/特快专递上纸.txt");
} // namespace

FormPreviewWindow::FormPreviewWindow(DataModule& data, TemplateSession& session, FormEditor& editor,
                                     Prompter& prompter, FormPreview::Question ask, std::function<void()> printCurrent,
                                     QWidget* parent)
    : QDialog(parent), m_data(data), m_session(session), m_editor(editor), m_prompter(prompter), m_ask(std::move(ask)),
      m_printCurrent(std::move(printCurrent)), m_preview(data, session, editor.model())
{
    setWindowTitle(FormPreview::Caption);
    // The preview takes the editor's offsets only when the editor yields parsed values; otherwise
    // FormPreview keeps its own.
    if (const std::optional<PrintOffsets> offsets = editor.offsets())
        m_preview.setOffsets(*offsets);

    m_emsThumb = new QLabel;
    // When the picture is missing or unreadable, the thumbnail shows text instead; a readable
    // picture is shrunk to fit 60×40 with its aspect ratio kept.
    const QImage ems(session.appDir().path(EmsPicture));
    if (!ems.isNull())
        m_emsThumb->setPixmap(QPixmap::fromImage(ems.scaled(60, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else
        m_emsThumb->setText(QStringLiteral("EMS特快专递"));
    m_emsThumb->setFrameShape(QFrame::Box);
    m_emsThumb->setCursor(Qt::PointingHandCursor);
    m_emsThumb->setToolTip(QStringLiteral("EMS特快专递单"));
    // Clicks on this label are caught in eventFilter(), which opens the EMS strip.
    m_emsThumb->installEventFilter(this);

    m_scale = new QComboBox;
    for (const PreviewScale& choice : PreviewScale::choices())
        m_scale->addItem(choice.caption);
    m_scale->setCurrentIndex(PreviewScale::InitialChoice);
    m_offsetX = new QLineEdit(QString::number(m_preview.offsets().xTenths));
    m_offsetY = new QLineEdit(QString::number(m_preview.offsets().yTenths));
    for (QLineEdit* box : {m_offsetX, m_offsetY})
        box->setMaximumWidth(70);
    auto* previous = new QPushButton(QStringLiteral("前一页"));
    auto* next = new QPushButton(QStringLiteral("后一页"));
    m_pageLabel = new QLabel;
    auto* print = new QPushButton(QStringLiteral("打印"));
    auto* close = new QPushButton(QStringLiteral("关闭"));
    // These buttons are not auto-default, so pressing Enter while typing in an offset box does not
    // click one of them.
    for (QPushButton* button : {previous, next, print, close})
        button->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_emsThumb);
    bar->addWidget(new QLabel(QStringLiteral("比例")));
    bar->addWidget(m_scale);
    bar->addWidget(new QLabel(QStringLiteral("左边距")));
    bar->addWidget(m_offsetX);
    bar->addWidget(new QLabel(QStringLiteral("上边距")));
    bar->addWidget(m_offsetY);
    bar->addWidget(previous);
    bar->addWidget(next);
    bar->addWidget(m_pageLabel);
    bar->addStretch(1);
    bar->addWidget(print);
    bar->addWidget(close);

    // The EMS form's picture and its paper loading advice, shown once the small picture is clicked.
    m_emsStrip = new QWidget;
    m_emsStrip->setFixedWidth(240);
    m_emsPicture = new QLabel;
    m_emsAdvice = new QLabel;
    m_emsAdvice->setWordWrap(true);
    auto* strip = new QVBoxLayout(m_emsStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(m_emsPicture);
    strip->addWidget(m_emsAdvice);
    strip->addStretch(1);
    // The strip stays hidden until showEmsForm(); its fixed 240 px width is also the width the EMS
    // picture is scaled to.
    m_emsStrip->hide();
    m_page = new QLabel;
    m_page->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_page->setContentsMargins(PageLeft, PageTop, PageLeft, PageTop);
    auto* scroll = new QScrollArea;
    scroll->setWidget(m_page);
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Dark);
    auto* body = new QHBoxLayout;
    body->addWidget(m_emsStrip);
    body->addWidget(scroll, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(body, 1);

    connect(m_scale, &QComboBox::currentIndexChanged, this, &FormPreviewWindow::redraw);
    connect(m_offsetX, &QLineEdit::textEdited, this, &FormPreviewWindow::offsetEdited);
    connect(m_offsetY, &QLineEdit::textEdited, this, &FormPreviewWindow::offsetEdited);
    connect(previous, &QPushButton::clicked, this, &FormPreviewWindow::previousRecord);
    connect(next, &QPushButton::clicked, this, &FormPreviewWindow::nextRecord);
    // The current box texts are handed to the editor before the print callback runs; if no
    // callback was given, the click only repaints.
    connect(print, &QPushButton::clicked, this, [this] {
        m_editor.setOffsetTexts(m_offsetX->text(), m_offsetY->text());
        if (m_printCurrent)
            m_printCurrent();
        redraw();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // This first draw makes the window open with the current order already shown.
    redraw();
}

QString FormPreviewWindow::pageText() const
{
    return m_pageLabel->text();
}

void FormPreviewWindow::redraw()
{
    // A combo index of -1 (no selection) falls back to choice 0, so at() is never given a negative
    // index.
    const double pxPerMm = PreviewScale::choices().at(std::max(0, m_scale->currentIndex())).pxPerMm;
    const QSize page = m_preview.pageTenths();
    m_image = QImage(PreviewScale::pixels(pxPerMm, page.width(), page.height()), QImage::Format_RGB32);
    m_image.fill(Qt::white);
    // The pixmap and page text are updated after the draw attempt whatever its outcome, so a
    // failed draw still leaves a white page on screen.
    showingError(m_prompter, [&] {
        QPainter painter(&m_image);
        m_preview.draw(painter, pxPerMm);
    });
    m_page->setPixmap(QPixmap::fromImage(m_image));
    m_pageLabel->setText(m_preview.pageText());
}

void FormPreviewWindow::offsetEdited()
{
    // Only the two offset boxes are connected to this slot; any sender other than m_offsetX is
    // treated as the Y box.
    QLineEdit* box = qobject_cast<QLineEdit*>(sender());
    const bool ok = box == m_offsetX ? m_preview.setOffsetXText(box->text()) : m_preview.setOffsetYText(box->text());
    // On rejected text the box keeps what was typed, but the editor and the picture keep the last
    // accepted values.
    if (!ok) {
        m_prompter.message(FormPreview::BadNumberMessage);
        return;
    }
    // Both texts are copied, not only the edited one, so the editor's boxes always mirror this
    // window's.
    m_editor.setOffsetTexts(m_offsetX->text(), m_offsetY->text());
    redraw();
}

void FormPreviewWindow::previousRecord()
{
    Dataset& orders = m_data.orders();
    // currentRow() is treated as 0-based: at row 0, 前一页 only repaints.
    if (orders.isOpen() && orders.currentRow() > 0)
        showingError(m_prompter, [&] { orders.prior(); });
    redraw();
}

void FormPreviewWindow::nextRecord()
{
    Dataset& orders = m_data.orders();
    // With 5 records, row 4 is the last: 4 + 1 < 5 fails, so 后一页 only repaints.
    if (orders.isOpen() && orders.currentRow() + 1 < orders.recordCount())
        showingError(m_prompter, [&] { orders.next(); });
    redraw();
}

void FormPreviewWindow::showEmsForm()
{
    // The preview is turned for EMS first, so the offset check and the redraw below work on the
    // EMS form.
    m_preview.turnForEms();
    QString advice;
    const QString advicePath = m_session.appDir().path(EmsAdvice);
    // The advice is read as GBK lines joined by newlines; if reading fails, advice stays empty and
    // the strip shows no text.
    if (QFile::exists(advicePath))
        showingError(m_prompter, [&] { advice = GbkText::readLines(advicePath).join(u'\n'); });
    const QImage ems(m_session.appDir().path(EmsPicture));
    if (!ems.isNull())
        m_emsPicture->setPixmap(QPixmap::fromImage(ems.scaledToWidth(m_emsStrip->width(), Qt::SmoothTransformation)));
    m_emsAdvice->setText(advice);
    m_emsStrip->show();
    // The boxes and the editor are rewritten from the preview's offsets only when checkEmsOffsets
    // returns true.
    if (m_preview.checkEmsOffsets(m_ask, m_prompter)) {
        m_offsetX->setText(QString::number(m_preview.offsets().xTenths));
        m_offsetY->setText(QString::number(m_preview.offsets().yTenths));
        m_editor.setOffsetTexts(m_offsetX->text(), m_offsetY->text());
    }
    redraw();
}

bool FormPreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse release on the thumbnail opens the EMS form and is consumed; all other objects and
    // events go to the default filter.
    if (watched == m_emsThumb && event->type() == QEvent::MouseButtonRelease) {
        showEmsForm();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zorvex
