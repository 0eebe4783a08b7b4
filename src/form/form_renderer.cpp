#include "form/form_renderer.h"

#include "barcode/barcode_binding.h"
#include "barcode/barcode_drawing.h"
#include "form/form_layout.h"
#include "form/form_model.h"
#include "form/text_metrics.h"
#include "template/template_params.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <optional>
#include <utility>

namespace zorvex {

RenderConversion RenderConversion::onCanvas(CanvasScale canvas)
{
    RenderConversion conversion;
    conversion.canvas = canvas;
    conversion.device = DeviceScale{canvas.pxPerMm, canvas.pxPerMm};
    return conversion;
}

RenderConversion RenderConversion::onPaper(CanvasScale canvas, DeviceScale device, PrintOffsets offsets)
{
    RenderConversion conversion;
    conversion.canvas = canvas;
    conversion.device = device;
    conversion.offsets = offsets;
    return conversion;
}

RenderConversion RenderConversion::onPreview(CanvasScale canvas, double previewPxPerMm, PrintOffsets offsets)
{
    RenderConversion conversion = onPaper(canvas, DeviceScale{previewPxPerMm, previewPxPerMm}, offsets);
    conversion.previewPxPerMm = previewPxPerMm;
    return conversion;
}

int RenderConversion::x(double px, Length extra) const
{
    return (Length::canvasPx(px, canvas) + cellLeft + offsets.x() + extra).toDots(device.dotsPerMmX);
}

int RenderConversion::y(double px) const
{
    return (Length::canvasPx(px, canvas) + cellTop + offsets.y()).toDots(device.dotsPerMmY);
}

int RenderConversion::width(double px) const
{
    return Length::canvasPx(px, canvas).toDots(device.dotsPerMmX);
}

int RenderConversion::height(double px) const
{
    return Length::canvasPx(px, canvas).toDots(device.dotsPerMmY);
}

double RenderConversion::printedPoints(int size) const
{
    if (!previewPxPerMm)
        return size;
    // A tiny preview still shows some text rather than a font of no size.
    return std::max(1, roundHalfEven(size * *previewPxPerMm / PreviewFullScale));
}

namespace {

constexpr int MaxPrintedPoints = 1000;

// Draws the pieces of a form through one conversion.
class Pen {
public:
    Pen(QPainter& painter, const RenderConversion& conversion) : m_painter(painter), m_to(conversion) {}

    // The element's screen font (face, style, colour) at `printedSize` points.
    void usePrintedFont(const FormElement& element, int printedSize)
    {
        // A damaged record's size is kept within what a page can show; none at all prints at 9 points, as on the canvas.
        const int size = printedSize > 0 ? printedSize : element.font.pointSize;
        const double points = m_to.printedPoints(size > 0 ? std::min(size, MaxPrintedPoints) : 9);
        // Elements mostly share a font: setting it again would resolve its engine again.
        if (m_printedFont && m_printedFont->first == element.font && m_printedFont->second == points)
            return;
        // The wrap measures with this same font, so a wrapped line fits where it is drawn.
        m_painter.setFont(printedFont(element.font, points));
        m_painter.setPen(element.font.color);
        m_printedFont.emplace(element.font, points);
    }

    // The element's canvas font, its size carried onto the device.
    void useCanvasFont(const FormElement& element)
    {
        m_printedFont.reset();
        QFont font = element.font.toQFont();
        const double k = m_to.dotsPerCanvasPx();
        if (qAbs(k - 1.0) > 1e-9)
            font.setPixelSize(qMax(1, roundHalfEven(font.pixelSize() * k)));
        m_painter.setFont(font);
        m_painter.setPen(element.font.color);
    }

    // Text with its top-left corner at the canvas point, moved right by `extra`.
    void text(double leftPx, double topPx, const QString& text, Length extra = Length::mm(0))
    {
        if (text.isEmpty())
            return;
        m_painter.drawText(QRect(m_to.x(leftPx, extra), m_to.y(topPx), 1 << 20, 1 << 20),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }

    void printedElement(const FormElement& e, int printedSize)
    {
        usePrintedFont(e, printedSize);
        text(e.pos.x(), e.pos.y(), e.text);
    }

    void canvasElement(const FormElement& e)
    {
        useCanvasFont(e);
        text(e.pos.x(), e.pos.y(), e.text);
    }

    QRect rect(const FormElement& e) const
    {
        return QRect(m_to.x(e.pos.x()), m_to.y(e.pos.y()), m_to.width(e.size.width()), m_to.height(e.size.height()));
    }

    void image(const FormElement& e)
    {
        if (!e.image.isNull())
            m_painter.drawImage(rect(e), e.image);
    }

    // Lines of a note from its top, `pitchPx` canvas px apart.
    void lines(const FormElement& note, int pitchPx)
    {
        const QStringList lines = note.text.split(QLatin1Char('\n'));
        for (int u = 0; u < lines.size(); ++u) {
            QString line = lines[u];
            line.remove(QLatin1Char('\r'));
            text(note.pos.x(), note.pos.y() + u * pitchPx, line);
        }
    }

    // A note as the canvas shows it: word-wrapped inside its box.
    void noteBox(const FormElement& note)
    {
        useCanvasFont(note);
        const QRect box = rect(note);
        m_painter.save();
        m_painter.setClipRect(box.adjusted(1, 1, -1, -1));
        m_painter.drawText(box.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note.text);
        m_painter.restore();
    }

private:
    QPainter& m_painter;
    const RenderConversion& m_to;
    std::optional<std::pair<ElementFont, double>> m_printedFont; // what usePrintedFont set last
};

} // namespace

FormRenderer::FormRenderer(const FormModel& form, const TemplateParams& params) : m_form(form), m_params(params) {}

DeviceScale FormRenderer::scaleOf(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return DeviceScale::fromDpi(device->logicalDpiX(), device->logicalDpiY());
}

void FormRenderer::render(QPainter& painter, const RenderOptions& options) const
{
    painter.save();
    if (options.content == RenderContent::Designed) {
        for (const ElementId& id : m_form.ids()) {
            const FormElement& element = m_form.element(id);
            if (element.visible)
                renderElement(painter, element, options);
        }
        renderBarcodes(painter, options);
    } else {
        renderPrinted(painter, options);
    }
    painter.restore();
}

void FormRenderer::renderElement(QPainter& painter, const FormElement& element, const RenderOptions& options) const
{
    painter.save();
    Pen pen(painter, options.conversion);
    switch (element.id.kind) {
    case ElementKind::BoxMark: break;
    case ElementKind::Icon: pen.image(element); break;
    case ElementKind::Note: pen.noteBox(element); break;
    default: pen.canvasElement(element); break;
    }
    painter.restore();
}

void FormRenderer::renderPrinted(QPainter& painter, const RenderOptions& options) const
{
    const FormModel& form = m_form;
    const TemplateParams& params = m_params;
    Pen pen(painter, options.conversion);

    // Every postal digit is placed from digit 1 and the spacing; the boxes' screen places are not used.
    for (const SlotGroup g : {SlotGroup::Recipient, SlotGroup::Sender}) {
        const SlotGroupView group(g, params);
        const ElementKind kind = postDigitKind(g);
        const PostGroup post = group.post();
        if (post.fieldName.isEmpty() || !form.contains({kind, 1}))
            continue;
        const FormElement& first = form.element({kind, 1});
        pen.usePrintedFont(first, post.font.size);
        for (int k = 1; k <= 6; ++k) {
            if (form.contains({kind, k}))
                pen.text(first.pos.x(), first.pos.y(), form.element({kind, k}).text,
                         Length::tenths((k - 1) * double(FormLayout::shown(group.postSpacing()))));
        }
    }

    for (int k = 1; options.amountCells && k <= form.count(ElementKind::AmountCell); ++k) {
        const ElementId id{ElementKind::AmountCell, k};
        if (form.contains(id) && form.element(id).visible)
            pen.printedElement(form.element(id), params.amountBoxFont().size);
    }
    for (int k = 1; options.capitals && k <= form.count(ElementKind::Capital); ++k) {
        // A capital no amount has filled still shows its sample numeral, which is not for paper.
        if (form.contains({ElementKind::Capital, k}) && !form.element({ElementKind::Capital, k}).placeholder)
            pen.printedElement(form.element({ElementKind::Capital, k}), params.capitalFont(k).size);
    }

    const auto isOrderColumn = [&](const QString& field) {
        return options.orderFields.contains(field, Qt::CaseInsensitive);
    };
    for (int n = 1; n <= form.count(ElementKind::RecipientSlot); ++n) {
        const ElementId id{ElementKind::RecipientSlot, n};
        if (!form.contains(id) || (!form.element(id).visible && !options.everyRecipientSlot))
            continue;
        const FormElement& slot = form.element(id);
        const int size = params.sxrFont(n).size;
        const QString field = params.sxrField(n);
        if (options.everyRecipientSlot) {
            pen.usePrintedFont(slot, size);
            const bool numbered = !options.labelNumber.isEmpty() && field == u"标签序号";
            pen.text(slot.pos.x(), slot.pos.y(), numbered ? options.labelNumber : slot.text);
        } else if (isOrderColumn(field)) {
            pen.usePrintedFont(slot, size);
            pen.text(slot.pos.x(), slot.pos.y(), field == u"收" ? QStringLiteral("收") : slot.text);
        }
        const ElementId second{ElementKind::RecipientSecondLine, n};
        if (form.contains(second) && form.element(second).visible)
            pen.printedElement(form.element(second), size);
    }
    for (int n = 1; n <= form.count(ElementKind::SenderSlot); ++n) {
        const ElementId id{ElementKind::SenderSlot, n};
        if (!form.contains(id))
            continue;
        const int size = params.fxrFont(n).size;
        pen.printedElement(form.element(id), size); // printed even when hidden on the canvas
        const ElementId second{ElementKind::SenderSecondLine, n};
        if (form.contains(second) && form.element(second).visible) {
            pen.usePrintedFont(form.element(id), size);
            pen.text(form.element(second).pos.x(), form.element(second).pos.y(), form.element(second).text);
        }
    }

    for (int n = 1; n <= form.count(ElementKind::Note); ++n) {
        if (!form.contains({ElementKind::Note, n}))
            continue;
        const FormElement& note = form.element({ElementKind::Note, n});
        if (note.placeholder)
            continue; // 留言n until a record's note replaces it
        const int size = params.noteFont(n).size;
        pen.usePrintedFont(note, size);
        // The line pitch is the font size in points plus 6, counted in canvas px.
        pen.lines(note, size + 6);
    }

    renderBarcodes(painter, options);
    if (form.contains({ElementKind::Icon, 1}) && form.element({ElementKind::Icon, 1}).visible)
        pen.image(form.element({ElementKind::Icon, 1}));
}

void FormRenderer::renderBarcodes(QPainter& painter, const RenderOptions& options) const
{
    if (!options.barcodes)
        return;
    const RenderConversion& to = options.conversion;
    // Paper gets whole printer dots per module; the canvas and the previews show true sizes.
    const bool paper = options.content == RenderContent::Printed && !to.previewPxPerMm;
    for (const BoundBarcode& code : *options.barcodes) {
        if (!code.symbol)
            continue;
        const QPointF topLeft((Length::mm(code.element.xMm) + to.cellLeft + to.offsets.x()).toDots(to.device.dotsPerMmX),
                              (Length::mm(code.element.yMm) + to.cellTop + to.offsets.y()).toDots(to.device.dotsPerMmY));
        BarcodeDrawing::paint(painter, code.element, *code.symbol, topLeft, to.device.dotsPerMmX, paper);
    }
}

} // namespace zorvex
