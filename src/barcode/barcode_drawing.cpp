#include "barcode/barcode_drawing.h"

#include "common/rounding.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <cmath>

namespace zorvex {

namespace {

// The unrotated box of a symbol in device units: modules, bars and the text band.
struct Layout {
    double module = 0.0;
    double barHeight = 0.0; // the symbol's height without the quiet rows
    double textBand = 0.0;
    double width = 0.0;
    double height = 0.0;
};

double qrModuleMm(const BarcodeElement& element, const BarcodeSymbol& symbol)
{
    return element.sizeMm / (symbol.columns + 2 * symbol.quietColumns());
}

Layout layout(const BarcodeElement& element, const BarcodeSymbol& symbol, double dotsPerMm, bool wholeDots)
{
    const auto dots = [&](double mm) {
        const double exact = mm * dotsPerMm;
        return wholeDots ? double(std::max(1, roundHalfEven(exact))) : exact;
    };
    Layout l;
    const double moduleMm = symbol.type == BarcodeType::Qr ? qrModuleMm(element, symbol) : element.moduleMm;
    l.module = moduleMm * dotsPerMm;
    // Whole dots, rounded down so the box never outgrows what the element was given.
    if (wholeDots)
        l.module = std::max(1.0, std::floor(l.module + 1e-6));
    l.barHeight = symbol.type == BarcodeType::Qr ? symbol.rows * l.module : dots(element.heightMm);
    l.textBand = element.humanReadable ? dots(BarcodeDrawing::TextBandMm) : 0.0;
    l.width = (symbol.columns + 2 * symbol.quietColumns()) * l.module;
    l.height = l.barHeight + 2 * symbol.quietRows() * l.module + l.textBand;
    return l;
}

bool turned(const BarcodeElement& element)
{
    return element.rotation == 90 || element.rotation == 270;
}

// Draws `text` centred in `band` as one run of glyphs when it is printable ASCII that the font
// holds and that fits: no text layout or shaping for each code of a batch. False when the text
// needs them (other characters come from fallback fonts, a long text is cut short).
bool drawPlainLine(QPainter& painter, const QFont& font, const QString& text, const QRectF& band)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return false;
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    if (glyphs.size() != text.size() || glyphs.contains(0))
        return false;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(advances.size());
    double width = 0;
    for (const QPointF& advance : advances) {
        positions.append(QPointF(std::round(width), 0));
        width += advance.x();
    }
    if (width > band.width())
        return false;
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    const double baseline = band.top() + (band.height() - raw.ascent() - raw.descent()) / 2 + raw.ascent();
    painter.drawGlyphRun(QPointF(std::round(band.left() + (band.width() - width) / 2), std::round(baseline)), run);
    return true;
}

} // namespace

QSizeF BarcodeDrawing::boxMm(const BarcodeElement& element, const BarcodeSymbol& symbol)
{
    const Layout l = layout(element, symbol, 1.0, false);
    return turned(element) ? QSizeF(l.height, l.width) : QSizeF(l.width, l.height);
}

std::optional<QString> BarcodeDrawing::misfit(const BarcodeElement& element, const BarcodeSymbol& symbol, QSizeF formMm)
{
    if (symbol.type == BarcodeType::Qr && qrModuleMm(element, symbol) < MinQrModuleMm)
        return QStringLiteral("内容太长，%1 毫米的二维码放不下").arg(element.sizeMm);
    const QSizeF box = boxMm(element, symbol);
    constexpr double Tolerance = 1e-6;
    if (element.xMm + box.width() > formMm.width() + Tolerance || element.yMm + box.height() > formMm.height() + Tolerance)
        return QStringLiteral("%1（%2 × %3 毫米）超出了 %4 × %5 毫米的单据")
            .arg(symbol.type == BarcodeType::Qr ? QStringLiteral("二维码") : QStringLiteral("条码"))
            .arg(box.width(), 0, 'f', 1)
            .arg(box.height(), 0, 'f', 1)
            .arg(formMm.width(), 0, 'f', 1)
            .arg(formMm.height(), 0, 'f', 1);
    return std::nullopt;
}

void BarcodeDrawing::paint(QPainter& painter, const BarcodeElement& element, const BarcodeSymbol& symbol,
                           QPointF topLeft, double dotsPerMm, bool wholeDots)
{
    const Layout l = layout(element, symbol, dotsPerMm, wholeDots);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(topLeft);
    // Turned clockwise about the box, which keeps its top-left corner where the element is.
    switch (element.rotation) {
    case 90: painter.translate(l.height, 0); break;
    case 180: painter.translate(l.width, l.height); break;
    case 270: painter.translate(0, l.width); break;
    default: break;
    }
    painter.rotate(element.rotation);

    painter.fillRect(QRectF(0, 0, l.width, l.height), Qt::white);
    const double left = symbol.quietColumns() * l.module;
    const double top = symbol.quietRows() * l.module;
    const double rowHeight = symbol.type == BarcodeType::Qr ? l.module : l.barHeight;
    // The modules in their own units: a PDF then holds small whole numbers for every bar.
    const QTransform box = painter.transform();
    painter.translate(left, top);
    painter.scale(l.module, rowHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRects(symbol.dark.constData(), int(symbol.dark.size()));
    painter.setTransform(box);

    if (l.textBand > 0) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(std::max(1, int(std::lround(TextSizeMm * dotsPerMm))));
        painter.setPen(Qt::black);
        const QRectF band(0, l.height - l.textBand, l.width, l.textBand);
        if (!drawPlainLine(painter, font, symbol.text, band)) {
            painter.setFont(font);
            // A text wider than the code is cut short rather than run over its neighbours.
            const QString shown = painter.fontMetrics().elidedText(symbol.text, Qt::ElideRight, int(l.width));
            painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        }
    }
    painter.restore();
}

} // namespace zorvex
