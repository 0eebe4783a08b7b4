#include "designer/text_metrics.h"

#include <QFontMetrics>
#include <QImage>

namespace zorvex {

namespace {

// A paint device of 96 logical dpi (3780 dots per metre), so metrics never follow the screen.
const QImage& device96()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return image;
}

} // namespace

QSize textLabelSize(const ElementFont& font, const QString& text)
{
    const QFontMetrics metrics(font.toQFont(), &device96());
    const QString measured = text.isEmpty() ? QStringLiteral(" ") : text;
    return QSize(metrics.horizontalAdvance(measured), metrics.height());
}

} // namespace zorvex
