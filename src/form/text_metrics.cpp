/*
 * Measures text on off-screen one-pixel images whose resolution is set explicitly, so the results
 * depend only on the font and dpi given, never on the screen. Labels are measured at 96 dpi, and
 * LabelMeter caches the metrics of each font in a small list searched in order. printedFont and
 * pageFontMetrics together give a page's unrounded text widths in dots.
 */
#include "form/text_metrics.h"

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
    // Built once, on first use; the function-local static is initialised thread-safely and lives
    // for the whole program.
    static const QImage image = deviceOf(3780);
    return image;
}

QFontMetrics labelMetrics(const ElementFont& font)
{
    return QFontMetrics(font.toQFont(), &device96());
}

QSize labelSize(const QFontMetrics& metrics, const QString& text)
{
    // Measuring a space instead of an empty string gives an empty label the width of one space
    // rather than zero.
    const QString measured = text.isEmpty() ? QStringLiteral(" ") : text;
    return QSize(metrics.horizontalAdvance(measured), metrics.height());
}

// More fonts than a template holds: the meter starts again rather than grow.
constexpr qsizetype MeterFonts = 64;

} // namespace

QSize textLabelSize(const ElementFont& font, const QString& text)
{
    return labelSize(labelMetrics(font), text);
}

QSize LabelMeter::size(const ElementFont& font, const QString& text)
{
    // A linear scan using ElementFont's operator==; with the handful of fonts a template holds,
    // this is cheaper than hashing.
    for (const auto& [known, metrics] : std::as_const(m_fonts)) {
        if (known == font)
            return labelSize(metrics, text);
    }
    // When a 65th font arrives, every cached metric is dropped and the list restarts with just the
    // new one. Memory stays bounded at the cost of rebuilding metrics.
    if (m_fonts.size() >= MeterFonts)
        m_fonts.clear();
    m_fonts.append({font, labelMetrics(font)});
    return labelSize(m_fonts.last().second, text);
}

QFont printedFont(const ElementFont& font, double pointSize)
{
    // Built from the family and three style flags plus the given size, not from toQFont(), so only
    // these properties carry over into print.
    QFont printed(font.family);
    printed.setBold(font.bold);
    printed.setItalic(font.italic);
    printed.setUnderline(font.underline);
    printed.setPointSizeF(pointSize);
    return printed;
}

QFontMetricsF pageFontMetrics(const QFont& font, int dpi)
{
    // dpi / 0.0254 turns dots per inch into dots per metre: 300 dpi gives qRound(11811.02) =
    // 11811.
    const QImage device = deviceOf(qRound(dpi / 0.0254));
    return QFontMetricsF(font, &device);
}

} // namespace zorvex
