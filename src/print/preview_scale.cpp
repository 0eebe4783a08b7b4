/*
 * Lists the preview zoom choices and converts a paper size in 0.1 mm to whole preview pixels at a
 * given zoom.
 */
#include "print/preview_scale.h"

#include "common/length.h"
#include "form/form_renderer.h"

namespace zorvex {

const QList<PreviewScale>& PreviewScale::choices()
{
    static const QList<PreviewScale> list = {{QStringLiteral("25%"), 1.0},
                                             {QStringLiteral("50%"), 2.0},
                                             {QStringLiteral("75%"), 3.0},
                                             {QStringLiteral("100%"), RenderConversion::PreviewFullScale}};
    return list;
}

QSize PreviewScale::pixels(double pxPerMm, int widthTenths, int heightTenths)
{
    // Each side rounds on its own: 2300 tenths at 2 px/mm is 460 px.
    return QSize(Length::tenths(widthTenths).toWholeCanvasPx(CanvasScale{pxPerMm}),
                 Length::tenths(heightTenths).toWholeCanvasPx(CanvasScale{pxPerMm}));
}

} // namespace zorvex
