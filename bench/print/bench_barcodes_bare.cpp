// The floor for coded labels: what Qt's PDF engine alone takes to draw a Code 128 and a QR code on
// each of N thermal labels, beyond the same labels without them. A bare QPdfWriter program: six
// texts per label; with the codes, their rectangles in module units through one drawRects each
// (as few painter calls as the codes can be drawn with), then also the line below each code.
// Every symbol is encoded before the pages are timed, so only drawing and writing the PDF count.
//
//   bench_barcodes_bare [--rows N] [--runs K]        (default: 1000 labels, 3 runs)

#include "../bench_runs.h"
#include "bench_labels.h"

#include "barcode/barcode_drawing.h"
#include "barcode/barcode_symbol.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <optional>
#include <variant>

using namespace zorvex;

namespace {

constexpr double DotsPerMm = 1200 / 25.4;

struct Label {
    QStringList texts;
    BarcodeSymbol tracking;
    BarcodeSymbol order;
};

std::optional<BarcodeSymbol> encoded(BarcodeType type, const QString& value)
{
    auto result = BarcodeEncoder::encode(type, value);
    if (auto* symbol = std::get_if<BarcodeSymbol>(&result))
        return *symbol;
    return std::nullopt;
}

// The texts and codes of label i, as bench_barcodes fills its order table.
std::optional<Label> labelOf(int i)
{
    Label label;
    label.texts = bench::labelTextsOf(i);
    const auto tracking = encoded(BarcodeType::Code128, bench::trackingNumberOf(i));
    const auto order = encoded(BarcodeType::Qr, bench::orderNumberOf(i));
    if (!tracking || !order)
        return std::nullopt;
    label.tracking = *tracking;
    label.order = *order;
    return label;
}

// A code at `topLeft` (mm): its modules of `moduleMm` stretched to `barHeightMm` for a Code 128,
// square for a QR code, and its value below.
void drawCode(QPainter& painter, const BarcodeSymbol& symbol, QPointF topLeftMm, double moduleMm, double barHeightMm,
              bool withLine)
{
    const double module = std::floor(moduleMm * DotsPerMm);
    const double rowHeight = symbol.type == BarcodeType::Qr ? module : std::round(barHeightMm * DotsPerMm);
    const QPointF origin = topLeftMm * DotsPerMm;
    painter.save();
    painter.translate(origin + QPointF(symbol.quietColumns() * module, symbol.quietRows() * module));
    painter.scale(module, rowHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRects(symbol.dark.constData(), int(symbol.dark.size()));
    painter.restore();
    if (!withLine)
        return;
    const double codeHeight = symbol.rows * rowHeight + 2 * symbol.quietRows() * module;
    painter.drawText(origin + QPointF(symbol.quietColumns() * module, codeHeight + BarcodeDrawing::TextSizeMm * DotsPerMm), symbol.text);
}

enum class Codes { None, Rectangles, RectanglesAndLines };

// Seconds for the pages of `labels` into `pdf`.
double printLabels(const QList<Label>& labels, Codes codes, const QString& pdf)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(pdf);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QSizeF(100, 150), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter(&writer);
    QFont font(QStringLiteral("AR PL UMing CN"));
    font.setPointSize(11);
    QFont codeFont(QStringLiteral("DejaVu Sans"));
    codeFont.setPixelSize(int(std::lround(BarcodeDrawing::TextSizeMm * DotsPerMm)));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (i > 0)
            writer.newPage();
        painter.setFont(font);
        for (qsizetype n = 0; n < labels[i].texts.size(); ++n)
            painter.drawText(QPointF(5 * DotsPerMm, (26 + 10 * n) * DotsPerMm), labels[i].texts[n]);
        if (codes != Codes::None) {
            const bool lines = codes == Codes::RectanglesAndLines;
            painter.setFont(codeFont);
            drawCode(painter, labels[i].tracking, QPointF(bench::TrackingXMm, bench::TrackingYMm),
                     BarcodeElement::DefaultModuleMm, BarcodeElement::DefaultHeightMm, lines);
            const BarcodeSymbol& qr = labels[i].order;
            drawCode(painter, qr, QPointF(bench::QrXMm, bench::QrYMm),
                     bench::QrSizeMm / (qr.columns + 2 * qr.quietColumns()), 0, lines);
        }
    }
    painter.end();
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const bench::RunOptions options = bench::parseRunOptions(app.arguments().mid(1), {1000, 3, {}});
    QList<Label> labels;
    for (int i = 1; i <= options.rows; ++i) {
        const std::optional<Label> label = labelOf(i);
        if (!label) {
            std::fprintf(stderr, "label %d could not be encoded\n", i);
            return 1;
        }
        labels.append(*label);
    }
    QTemporaryDir dir;
    const Codes variants[] = {Codes::None, Codes::Rectangles, Codes::RectanglesAndLines};
    const char* what[] = {"no codes", "the codes' rectangles", "the codes with their lines"};
    std::vector<std::vector<double>> seconds(3);
    // Taken in turn, so all meet the same state of the machine.
    for (int run = 0; run < options.runs; ++run) {
        for (int v = 0; v < 3; ++v)
            seconds[v].push_back(printLabels(labels, variants[v], dir.filePath(QStringLiteral("%1.pdf").arg(v))));
    }
    const double plain = bench::median(seconds[0]);
    std::printf("bare QPdfWriter, Code 128 + QR of the order number on each label\n");
    std::printf("%8s %6s  %-28s %9s %9s %7s\n", "labels", "runs", "drawn", "median s", "added s", "ratio");
    for (int v = 0; v < 3; ++v) {
        const double s = bench::median(seconds[v]);
        std::printf("%8d %6d  %-28s %9.3f %9.3f %7.2f\n", options.rows, options.runs, what[v], s, s - plain, s / plain);
    }
    return 0;
}
