/*
 * Measures text by handing QFontMetrics a one-pixel image whose dots-per-metre setting fixes the
 * resolution, so results depend on a chosen dpi rather than the screen. Canvas labels share one 96
 * dpi image, while page metrics build a fresh image on each call from the requested dpi.
 */
#include "designer/text_metrics.h"

#include <QFontMetrics>
#include <QImage>

namespace zorvex {

namespace {

QImage deviceOf(int dotsPerMetre)
{
    QImage i(1, 1, QImage::Format_ARGB32);
    i.setDotsPerMeterX(dotsPerMetre);
    i.setDotsPerMeterY(dotsPerMetre);
    return i;
}

// A paint device of 96 logical dpi (3780 dots per metre), so metrics never follow the screen.
const QImage& device96()
{
    static const QImage image = deviceOf(3780);
    return image;
}

} // namespace

QSize textLabelSize(const ElementFont& font, const QString& text)
{
    const QFontMetrics metrics(font.toQFont(), &device96());
    const QString measured = text.isEmpty() ? QStringLiteral(" ") : text;
    return QSize(metrics.horizontalAdvance(measured), metrics.height());
}

QFont printedFont(const ElementFont& font, double pointSize)
{
    QFont printed(font.family);
    printed.setBold(font.bold);
    printed.setItalic(font.italic);
    printed.setUnderline(font.underline);
    printed.setPointSizeF(pointSize);
    return printed;
}

QFontMetricsF pageFontMetrics(const QFont& font, int dpi)
{
    // Dividing by 0.0254 turns dots per inch into dots per metre; for example, 300 dpi gives
    // 11811.
    const QImage device = deviceOf(qRound(dpi / 0.0254));
    return QFontMetricsF(font, &device);
}

} // namespace zorvex
