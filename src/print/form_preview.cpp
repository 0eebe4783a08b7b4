/*
 * Keeps the preview's own copy of the print offsets, seeded from the template record, and draws
 * the current order onto a preview page through FormPrinter binding and FormRenderer. Typed
 * offsets and the EMS checks change only this copy; pageTenths and pageText size and caption the
 * page.
 */
#include "print/form_preview.h"

#include "common/prompter.h"
#include "form/form_model.h"
#include "form/form_renderer.h"
#include "print/form_printer.h"
#include "storage/data_module.h"
#include "template/template_session.h"

#include <QPainter>

namespace zorvex {

const QString FormPreview::Caption = QStringLiteral("预览快递单打印效果");
const QString FormPreview::BadNumberMessage = QStringLiteral("请输入正确数字！");

FormPreview::FormPreview(DataModule& data, TemplateSession& session, FormModel& form)
    : m_data(data), m_session(session), m_form(form), m_offsets(session.record().offsets())
{
}

double FormPreview::canvasPxPerMm() const
{
    return m_session.name().contains(QStringLiteral("信封")) ? CanvasScale::PlainPxPerMm : CanvasScale::PicturePxPerMm;
}

QSize FormPreview::pageTenths() const
{
    // Either feed direction 1 or turnForEms swaps the sides, giving 2970 × 2100 tenths.
    const bool turned = m_turned || m_session.record().feedDirection() == 1;
    return turned ? QSize(PageHeightTenths, PageWidthTenths) : QSize(PageWidthTenths, PageHeightTenths);
}

bool FormPreview::setOffsetXText(const QString& text)
{
    // On a text that does not parse, the previous offset is kept.
    const std::optional<int> value = PrintOffsets::parseTenths(text);
    if (value)
        m_offsets.xTenths = *value;
    return value.has_value();
}

bool FormPreview::setOffsetYText(const QString& text)
{
    const std::optional<int> value = PrintOffsets::parseTenths(text);
    if (value)
        m_offsets.yTenths = *value;
    return value.has_value();
}

void FormPreview::draw(QPainter& painter, double pxPerMm)
{
    FormPrinter binder(m_data, m_session, m_form);
    // Binding for Show draws a record even when its amount would be refused for printing.
    binder.bindCurrent(FormPrinter::Purpose::Show);
    RenderOptions options;
    options.barcodes = &binder.barcodes();
    // The preview's own offsets are used, so a typed margin shows on the next draw.
    options.conversion = RenderConversion::onPreview(CanvasScale{canvasPxPerMm()}, pxPerMm, m_offsets);
    options.orderFields = m_data.orders().isOpen() ? m_data.orders().fieldNames() : QStringList();
    options.amountCells = false;
    options.everyRecipientSlot = true;
    FormRenderer(m_form, m_session.record()).render(painter, options);
}

bool FormPreview::checkEmsOffsets(const Question& ask, Prompter& prompter)
{
    bool changed = false;
    // 150 tenths is 15 mm: an x of 160 or −160 leads to the question, and only a 是 answer changes
    // it.
    if (qAbs(m_offsets.xTenths) > EmsLimitTenths && ask(QStringLiteral("对于当前单据，左边距数值过大，需要软件自动调整吗？"))) {
        m_offsets.xTenths = -10;
        prompter.message(QStringLiteral("软件调整左边距为-10！"));
        changed = true;
    }
    if (qAbs(m_offsets.yTenths) > EmsLimitTenths) {
        // A positive y is asked about as too large, a negative one as too small; either way 是 sets
        // −20.
        const QString question = m_offsets.yTenths > 0 ? QStringLiteral("对于当前单据，上边距数值过大，需要软件自动调整吗？")
                                                       : QStringLiteral("对于当前单据，上边距数值过小，需要软件自动调整吗？");
        if (ask(question)) {
            m_offsets.yTenths = -20;
            prompter.message(QStringLiteral("软件调整上边距为-20！"));
            changed = true;
        }
    }
    return changed;
}

QString FormPreview::pageText() const
{
    const Dataset& orders = m_data.orders();
    const int count = orders.isOpen() ? orders.recordCount() : 0;
    // A closed or empty order set gives 第 0 共 0 页.
    const int number = count > 0 ? orders.recordNumber() : 0;
    return QStringLiteral("第 %1 共 %2 页").arg(number).arg(count);
}

} // namespace zorvex
