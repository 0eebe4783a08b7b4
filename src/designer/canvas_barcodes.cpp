#include "designer/canvas_barcodes.h"

#include "barcode/barcode_binding.h"
#include "barcode/barcode_drawing.h"
#include "designer/form_editor.h"
#include "designer/form_renderer.h"
#include "designer/move_barcode_command.h"
#include "template/template_session.h"

#include <QPainter>

#include <cmath>

namespace zorvex {

void CanvasBarcodes::paint(QPainter& painter) const
{
    const QList<BoundBarcode> codes = BarcodeBinding::samples(m_editor.session().barcodes());
    RenderOptions options;
    options.content = RenderContent::Designed;
    options.conversion = RenderConversion::onCanvas(m_editor.model().scale());
    options.barcodes = &codes;
    FormRenderer(m_editor.model(), m_editor.record()).renderBarcodes(painter, options);
}

std::optional<int> CanvasBarcodes::at(QPointF point) const
{
    const double pxPerMm = m_editor.model().scale().pxPerMm;
    const QPointF mm = point / pxPerMm;
    const QList<BoundBarcode> codes = BarcodeBinding::samples(m_editor.session().barcodes());
    for (qsizetype i = codes.size() - 1; i >= 0; --i) {
        if (!codes[i].symbol)
            continue;
        const BarcodeElement& e = codes[i].element;
        if (QRectF(QPointF(e.xMm, e.yMm), BarcodeDrawing::boxMm(e, *codes[i].symbol)).contains(mm))
            return int(i);
    }
    return std::nullopt;
}

bool CanvasBarcodes::press(QPointF point)
{
    const std::optional<int> index = at(point);
    if (!index)
        return false;
    const BarcodeElement& e = m_editor.session().barcodes().elements.at(*index);
    m_drag = Drag{*index, point / m_editor.model().scale().pxPerMm - QPointF(e.xMm, e.yMm), false};
    return true;
}

void CanvasBarcodes::dragTo(QPointF point)
{
    if (!m_drag)
        return;
    // Tenths of a millimetre, the unit positions are typed in.
    const QPointF mm = point / m_editor.model().scale().pxPerMm - m_drag->grab;
    const QPointF to(std::round(mm.x() * 10) / 10, std::round(mm.y() * 10) / 10);
    m_editor.undoStack().push(new MoveBarcodeCommand(m_editor.session(), m_drag->index, to, m_drag->moved));
    m_drag->moved = true;
}

} // namespace zorvex
