/*
 * Computes canvas placement as plain functions of stored values and a CanvasScale: clamping stored
 * numbers, converting font sizes and spacings, pulling labels onto the canvas, and formatting the
 * position readouts in mm.
 */
#include "form/form_layout.h"

#include "template/template_session.h"

#include "common/gbk_text_file.h"
#include "common/number_format.h"
#include "common/rounding.h"

#include <algorithm>

namespace zorvex::FormLayout {

int shown(int stored)
{
    return std::clamp(stored, -ShownLimit, ShownLimit);
}

QPoint shown(int storedX, int storedY)
{
    return QPoint(shown(storedX), shown(storedY));
}

int canvasFontSize(int printedSize, CanvasScale scale)
{
    // When pxPerMm is twice PictureScale, a printed size of 9 shows at 18.
    return roundHalfEven(printedSize * scale.pxPerMm / PictureScale);
}

int postDigitOffset(int i, int spacingTenths, CanvasScale scale)
{
    // The whole distance i × spacing is converted at once, so each digit's offset is rounded on
    // its own rather than as a repeated rounded step.
    return (i * Length::tenths(shown(spacingTenths))).toWholeCanvasPx(scale);
}

int amountCellLeft(int m, int firstLeft, int spacingTenths, CanvasScale scale)
{
    // The step is rounded once and then repeated, so the cells are evenly spaced in whole px.
    const int step = Length::tenths(shown(spacingTenths)).toWholeCanvasPx(scale);
    // For example, with a step of 15 px, cell 9 sits at firstLeft and cell 1 at firstLeft + 8 × 15
    // = firstLeft + 120.
    return firstLeft + step * (AmountCells - m);
}

QPoint keepOnCanvas(QPoint stored, QSize canvas)
{
    // A coordinate equal to the limit stays; one past it becomes limit − 8. On a canvas 378 px
    // wide, x = 400 becomes 370.
    const auto keep = [](int v, int limit) { return v < 0 ? 0 : v > limit ? limit - 8 : v; };
    return QPoint(keep(stored.x(), canvas.width()), keep(stored.y(), canvas.height()));
}

QPoint rescue(QPoint pos, QSize canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    QPoint out = pos;
    if (pos.x() < 0 || pos.x() > w - 10)
        out.setX(roundHalfEven(w / 2.0));
    if (pos.y() < 0 || pos.y() > h - 5)
        out.setY(roundHalfEven(h / 2.0 + 20));
    return out;
}

namespace {

QString millimetres(int px, CanvasScale scale)
{
    // The px are turned into a Length at the canvas scale and then into mm, before "##.00"
    // formatting.
    return formatHashDot00(Length::canvasPx(px, scale).toMm());
}

} // namespace

QString positionReadout(QPoint pos, CanvasScale scale)
{
    return QStringLiteral("当前位置（  ") + millimetres(pos.x(), scale) + QStringLiteral("mm, ")
        + millimetres(pos.y(), scale) + QStringLiteral("mm  ）");
}

QString secondLineReadout(int n, const QString& text, QPoint pos, CanvasScale scale)
{
    // The readout puts n and the text's GbkText::byteLength ahead of the two mm values.
    return QStringLiteral("当前位置（ 折行内容 ") + QString::number(n) + u' '
        + QString::number(GbkText::byteLength(text)) + u' ' + millimetres(pos.x(), scale)
        + QStringLiteral("mm, ") + millimetres(pos.y(), scale) + QStringLiteral("mm  ）");
}

QSize canvasSize(int lengthTenths, int heightTenths, CanvasScale scale)
{
    // Both sides go through the session's own canvasPixels at the scale's px per mm.
    return QSize(TemplateSession::canvasPixels(lengthTenths, scale.pxPerMm),
                 TemplateSession::canvasPixels(heightTenths, scale.pxPerMm));
}

} // namespace zorvex::FormLayout
