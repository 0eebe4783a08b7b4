#include "print/preview_scale.h"

#include "common/rounding.h"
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
    return QSize(roundHalfEven(pxPerMm * widthTenths / 10.0), roundHalfEven(pxPerMm * heightTenths / 10.0));
}

} // namespace zorvex
