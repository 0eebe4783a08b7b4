/*
 * Draws a bound form onto any paint device. PageWriter converts canvas positions into device dots
 * with the print offsets and writes single-line text, images and multi-line notes, while render
 * walks the element kinds in a fixed order: post digits, amount cells, capitals, recipient and
 * sender slots, notes, then the icon. Each element keeps its canvas face and colour, its size
 * comes from the template params, and the scale comes from the painter's device unless given.
 */
#include "print/form_renderer.h"

#include "designer/form_model.h"
#include "template/template_params.h"

#include <QPaintDevice>
#include <QPainter>

namespace zorvex {

namespace {

// Holds the painter, the render input and both scales for one render call; it does not save or
// restore the painter itself.
class PageWriter {
public:
    PageWriter(QPainter& painter, const RenderInput& input, DeviceScale scale)
        : m_painter(painter), m_input(input), m_scale(scale), m_canvas{input.form.scale().pxPerMm}
    {
    }

    // The element's screen font (face, style, colour) at `printedSize` points.
    void useFont(const FormElement& element, int printedSize)
    {
        QFont font(element.font.family);
        font.setBold(element.font.bold);
        font.setItalic(element.font.italic);
        font.setUnderline(element.font.underline);
        // A size of 0 or less falls back to the element's canvas point size.
        font.setPointSizeF(printedSize > 0 ? printedSize : element.font.pointSize);
        m_painter.setFont(font);
        m_painter.setPen(element.font.color);
    }

    // Text with its top-left corner at the canvas point, moved right by `extraMm`.
    void text(double leftPx, double topPx, const QString& text, double extraMm = 0.0)
    {
        if (text.isEmpty())
            return;
        const int x = canvasToDots(leftPx, m_canvas, m_input.offsetXTenths, m_scale.dotsPerMmX, extraMm);
        const int y = canvasToDots(topPx, m_canvas, m_input.offsetYTenths, m_scale.dotsPerMmY);
        // The huge rectangle keeps long text from being clipped or wrapped, so only its top-left
        // corner matters.
        m_painter.drawText(QRect(x, y, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }

    void element(const FormElement& e, int printedSize)
    {
        useFont(e, printedSize);
        text(e.pos.x(), e.pos.y(), e.text);
    }

    void postDigits(ElementKind kind, const PostGroup& group, int spacingTenths)
    {
        const FormModel& form = m_input.form;
        // Nothing is drawn when the group has no field or digit 1 is absent, even when later
        // digits exist.
        if (group.fieldName.isEmpty() || !form.contains({kind, 1}))
            return;
        const FormElement& first = form.element({kind, 1});
        useFont(first, group.font.size);
        // Every digit is placed from digit 1 and the spacing; the boxes' screen places are not used.
        for (int k = 1; k <= 6; ++k) {
            if (form.contains({kind, k}))
                text(first.pos.x(), first.pos.y(), form.element({kind, k}).text, (k - 1) * spacingTenths / 10.0);
        }
    }

    void icon()
    {
        const FormModel& form = m_input.form;
        if (!form.contains({ElementKind::Icon, 1}))
            return;
        const FormElement& e = form.element({ElementKind::Icon, 1});
        // Only icon 1 is drawn, and only when visible with an image, which is stretched into its
        // canvas box.
        if (!e.visible || e.image.isNull())
            return;
        const int left = canvasToDots(e.pos.x(), m_canvas, m_input.offsetXTenths, m_scale.dotsPerMmX);
        const int top = canvasToDots(e.pos.y(), m_canvas, m_input.offsetYTenths, m_scale.dotsPerMmY);
        const int width = canvasLengthToDots(e.size.width(), m_canvas, m_scale.dotsPerMmX);
        const int height = canvasLengthToDots(e.size.height(), m_canvas, m_scale.dotsPerMmY);
        m_painter.drawImage(QRect(left, top, width, height), e.image);
    }

    void notes()
    {
        const FormModel& form = m_input.form;
        for (int n = 1; n <= form.count(ElementKind::Note); ++n) {
            if (!form.contains({ElementKind::Note, n}))
                continue;
            const FormElement& note = form.element({ElementKind::Note, n});
            const int size = m_input.params.noteFont(n).size;
            useFont(note, size);
            // The line pitch is the font size in points plus 6, counted in canvas px.
            const QStringList lines = note.text.split(QLatin1Char('\n'));
            for (int u = 0; u < lines.size(); ++u) {
                QString line = lines[u];
                // Carriage returns are stripped so CRLF text draws no stray character; with size
                // 12 the lines sit 0, 18 and 36 canvas px below the note's top.
                line.remove(QLatin1Char('\r'));
                text(note.pos.x(), note.pos.y() + u * (size + 6), line);
            }
        }
    }

private:
    QPainter& m_painter;
    const RenderInput& m_input;
    DeviceScale m_scale;
    CanvasScale m_canvas;
};

} // namespace

DeviceScale FormRenderer::scaleOf(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    // Uses the device's logical DPI, so a printer, a PDF or a screen device each gets its own dots
    // per mm.
    return DeviceScale::fromDpi(device->logicalDpiX(), device->logicalDpiY());
}

void FormRenderer::render(QPainter& painter, const RenderInput& input)
{
    render(painter, input, scaleOf(painter));
}

void FormRenderer::render(QPainter& painter, const RenderInput& input, DeviceScale scale)
{
    const FormModel& form = input.form;
    const TemplateParams& params = input.params;
    PageWriter page(painter, input, scale);
    // Fonts and pens set by the writer are undone by the matching restore at the end.
    painter.save();

    page.postDigits(ElementKind::RecipientPostDigit, params.sxrPost(), params.sxrPostSpacing());
    page.postDigits(ElementKind::SenderPostDigit, params.fxrPost(), params.fxrPostSpacing());

    // Amount cells print only when visible, while capitals print whatever their visibility.
    for (int k = 1; k <= form.count(ElementKind::AmountCell); ++k) {
        const ElementId id{ElementKind::AmountCell, k};
        if (form.contains(id) && form.element(id).visible)
            page.element(form.element(id), params.amountBoxFont().size);
    }
    for (int k = 1; k <= form.count(ElementKind::Capital); ++k) {
        if (form.contains({ElementKind::Capital, k}))
            page.element(form.element({ElementKind::Capital, k}), params.capitalFont(k).size);
    }

    const auto isOrderColumn = [&](const QString& field) {
        return input.orderFields.contains(field, Qt::CaseInsensitive);
    };
    for (int n = 1; n <= form.count(ElementKind::RecipientSlot); ++n) {
        const ElementId id{ElementKind::RecipientSlot, n};
        if (!form.contains(id) || !form.element(id).visible)
            continue;
        const FormElement& slot = form.element(id);
        const int size = params.sxrFont(n).size;
        const QString field = params.sxrField(n);
        // A recipient slot prints only when its field is one of the order's columns (case
        // ignored); the field 收 prints that word instead of the slot's text.
        if (isOrderColumn(field)) {
            page.useFont(slot, size);
            page.text(slot.pos.x(), slot.pos.y(), field == u"收" ? QStringLiteral("收") : slot.text);
        }
        // The second line prints whenever it is visible, even when the slot itself was skipped for
        // its field, and takes the slot's size.
        const ElementId second{ElementKind::RecipientSecondLine, n};
        if (form.contains(second) && form.element(second).visible)
            page.element(form.element(second), size);
    }
    for (int n = 1; n <= form.count(ElementKind::SenderSlot); ++n) {
        const ElementId id{ElementKind::SenderSlot, n};
        if (!form.contains(id))
            continue;
        const int size = params.fxrFont(n).size;
        page.element(form.element(id), size); // printed even when hidden on the canvas
        const ElementId second{ElementKind::SenderSecondLine, n};
        if (form.contains(second) && form.element(second).visible) {
            // The second line is drawn in the sender slot's font, not its own.
            page.useFont(form.element(id), size);
            page.text(form.element(second).pos.x(), form.element(second).pos.y(), form.element(second).text);
        }
    }
    // Notes and the icon are drawn last, over the slots.
    page.notes();
    page.icon();
    painter.restore();
}

} // namespace zorvex
