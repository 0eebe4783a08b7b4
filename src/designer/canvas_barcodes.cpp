/*
 * Each call rebinds the session's current barcode set to sample values, so painting and hit
 * testing follow the set as undo leaves it. press() picks the topmost box and stores the selection
 * and the grab offset. dragTo() pushes a move command on each call, and release() ends the drag.
 * Edits go through BarcodeEditCommand, with index checks against the current set.
 */
#include "designer/canvas_barcodes.h"

#include "barcode/barcode_binding.h"
#include "barcode/barcode_drawing.h"
#include "common/length.h"
#include "designer/barcode_edit_command.h"
#include "designer/form_editor.h"
#include "form/form_renderer.h"
#include "designer/move_barcode_command.h"
#include "template/template_session.h"

#include <QPainter>

#include <cmath>

namespace zorvex {

namespace {

// Where a code whose value cannot be encoded (a fixed text a script wrote) is shown and grabbed,
// so it can still be edited or deleted.
constexpr QSizeF UnencodableBoxMm(20.0, 8.0);

QRectF boxOf(const BoundBarcode& code)
{
    const BarcodeElement& e = code.element;
    return QRectF(QPointF(e.xMm, e.yMm), code.symbol ? BarcodeDrawing::boxMm(e, *code.symbol) : UnencodableBoxMm);
}

QRectF scaled(const QRectF& mm, double pxPerMm)
{
    return QRectF(mm.topLeft() * pxPerMm, mm.size() * pxPerMm);
}

} // namespace

void CanvasBarcodes::paint(QPainter& painter) const
{
    const QList<BoundBarcode> codes = BarcodeBinding::samples(m_editor.session().barcodes());
    RenderOptions options;
    options.content = RenderContent::Designed;
    options.conversion = RenderConversion::onCanvas(m_editor.model().scale());
    options.barcodes = &codes;
    FormRenderer(m_editor.model(), m_editor.record()).renderBarcodes(painter, options);
    const double pxPerMm = m_editor.model().scale().pxPerMm;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // Only codes without a symbol are framed here, dashed red, with a note inside.
    painter.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
    for (const BoundBarcode& code : codes) {
        if (code.symbol)
            continue;
        const QRectF box = scaled(boxOf(code), pxPerMm);
        painter.drawRect(box);
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("条码无法生成"));
    }
    if (const std::optional<int> chosen = selected()) {
        painter.setPen(QPen(QColor(0, 120, 215), 1, Qt::DashLine));
        // selected() has already checked the index against the session's elements. The frame is
        // grown 2 px on every side so it clears the code's edges.
        painter.drawRect(scaled(boxOf(codes[*chosen]), pxPerMm).adjusted(-2, -2, 2, 2));
    }
    painter.restore();
}

std::optional<int> CanvasBarcodes::at(QPointF point) const
{
    const QPointF mm = toMm(point);
    const QList<BoundBarcode> codes = BarcodeBinding::samples(m_editor.session().barcodes());
    // Searching from the end means that where boxes overlap, the code listed last wins.
    for (qsizetype i = codes.size() - 1; i >= 0; --i) {
        if (boxOf(codes[i]).contains(mm))
            return int(i);
    }
    return std::nullopt;
}

bool CanvasBarcodes::press(QPointF point)
{
    const std::optional<int> index = at(point);
    m_selected = index;
    if (!index)
        return false;
    const BarcodeElement& e = m_editor.session().barcodes().elements.at(*index);
    // The grab is the pointer minus the code's corner in mm, so a pointer 3 mm right of the corner
    // stays 3 mm right of it throughout the drag.
    m_drag = Drag{*index, toMm(point) - QPointF(e.xMm, e.yMm), false};
    return true;
}

void CanvasBarcodes::dragTo(QPointF point)
{
    if (!m_drag)
        return;
    // Tenths of a millimetre, the unit positions are typed in.
    const QPointF mm = toMm(point) - m_drag->grab;
    // Example: a pointer at 12.34 mm minus a 2.0 mm grab gives 10.34, stored as 10.3.
    const QPointF to(std::round(mm.x() * 10) / 10, std::round(mm.y() * 10) / 10);
    m_editor.undoStack().push(new MoveBarcodeCommand(m_editor.session(), m_drag->index, to, m_drag->moved));
    // The first push of a drag passes false and every later one passes true.
    m_drag->moved = true;
}

std::optional<int> CanvasBarcodes::selected() const
{
    // An undone addition can take the selected code away.
    if (m_selected && *m_selected < m_editor.session().barcodes().elements.size())
        return m_selected;
    return std::nullopt;
}

QSizeF CanvasBarcodes::formMm() const
{
    const TemplateSession& session = m_editor.session();
    return QSizeF(Length::tenths(session.formLengthControl()).toMm(), Length::tenths(session.formHeightControl()).toMm());
}

QPointF CanvasBarcodes::toMm(QPointF point) const
{
    // Canvas px are divided by the model's scale; at 4 px per mm, 100 px is 25 mm.
    return point / m_editor.model().scale().pxPerMm;
}

void CanvasBarcodes::add(const BarcodeElement& element)
{
    if (!m_editor.session().canSaveBarcodes())
        return;
    m_editor.undoStack().push(BarcodeEditCommand::adding(m_editor.session(), element));
    // QUndoStack::push runs redo at once, so the added code is already the last element when the
    // selection is set.
    m_selected = int(m_editor.session().barcodes().elements.size()) - 1;
}

void CanvasBarcodes::change(int index, const BarcodeElement& element)
{
    const QList<BarcodeElement>& elements = m_editor.session().barcodes().elements;
    // An equal element pushes nothing, so confirming an unchanged code adds no undo step.
    if (index < 0 || index >= elements.size() || elements[index] == element)
        return;
    m_editor.undoStack().push(BarcodeEditCommand::changing(m_editor.session(), index, element));
}

void CanvasBarcodes::remove(int index)
{
    if (index < 0 || index >= m_editor.session().barcodes().elements.size())
        return;
    m_editor.undoStack().push(BarcodeEditCommand::deleting(m_editor.session(), index));
    // The selection is cleared because the deleted index now names the next code, or none at all.
    m_selected.reset();
}

} // namespace zorvex
