#include "print/line_wrap.h"

#include "common/gbk_text_file.h"
#include "form/text_metrics.h"
#include "template/template_params.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <vector>

namespace zorvex::LineWrap {

namespace {

bool isSpace(QStringView unit)
{
    return unit == u" " || unit == u"\t";
}

// A double-byte character, as the text box saw Chinese text: a line may break on either side.
bool isWide(QStringView unit)
{
    return GbkText::byteLength(unit.toString()) > 1;
}

QString trimmedRight(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && isSpace(QStringView(text).sliced(end - 1, 1)))
        --end;
    return text.left(end);
}

// The resolution slot texts are measured at as they print, so no glyph advance is rounded to
// a coarse pixel.
constexpr int PageDpi = 1200;

// Boundaries of whole characters, so no break falls inside a surrogate pair or a combined mark.
QList<qsizetype> characterBoundaries(const QString& text)
{
    QList<qsizetype> out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype p = finder.toNextBoundary(); p > 0; p = finder.toNextBoundary())
        out.append(p);
    return out;
}

// Characters whose shaped advance is their own advance, give or take kerning: no combining,
// joining or reordering, no tabs.
bool hasOwnAdvance(char16_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x250) || (c >= 0x3000 && c < 0x3100)
           || (c >= 0x3400 && c < 0x4DC0) || (c >= 0x4E00 && c < 0xA000) || (c >= 0xAC00 && c < 0xD7A4)
           || (c >= 0xFF01 && c < 0xFF61) || (c >= 0xFFE0 && c < 0xFFE7);
}

// The printed fonts met so far, each with its metrics at printer resolution and the advances of
// single characters in dots, per thread: a batch meets the same few fonts on every form.
class PrintedFonts {
public:
    struct Font {
        ElementFont face;
        double points = 0;
        QFontMetricsF metrics;
        QHash<char16_t, double> advances;

        double advanceOf(char16_t c)
        {
            const auto it = advances.constFind(c);
            if (it != advances.cend())
                return *it;
            const double advance = metrics.horizontalAdvance(QChar(c));
            advances.insert(c, advance);
            return advance;
        }
    };

    // Valid until the next call.
    static Font& of(const ElementFont& face, double points)
    {
        thread_local std::vector<Font> fonts;
        for (Font& known : fonts) {
            if (known.points == points && known.face == face)
                return known;
        }
        if (fonts.size() >= 16) // more than a template uses: start again rather than grow
            fonts.clear();
        fonts.push_back(Font{face, points, pageFontMetrics(printedFont(face, points), PageDpi), {}});
        return fonts.back();
    }
};

// Printer dots at PageDpi as canvas px, the way the renderer converts canvas px to printer dots.
double canvasPxOfDots(double dots, CanvasScale scale)
{
    static const double dotsPerMm = DeviceScale::fromDpi(PageDpi, PageDpi).dotsPerMmX;
    return Length::mm(dots / dotsPerMm).toCanvasPx(scale);
}

} // namespace

std::optional<double> printedWidthBound(const QString& text, const ElementFont& font, double printedPoints, CanvasScale scale)
{
    for (const QChar c : text) {
        if (!hasOwnAdvance(c.unicode()))
            return std::nullopt;
    }
    PrintedFonts::Font& printed = PrintedFonts::of(font, printedPoints);
    double dots = 0;
    for (const QChar c : text)
        dots += printed.advanceOf(c.unicode());
    // Kerning moves a pair by a small part of an em; a tenth of each advance and an em cover it.
    const double em = printedPoints * PageDpi / 72.0;
    return canvasPxOfDots(dots * 1.1 + em, scale);
}

TextWidth canvasWidth(const ElementFont& font)
{
    return [font](const QString& text) { return double(textLabelSize(font, text).width()); };
}

TextWidth printedWidth(const ElementFont& font, double printedPoints, CanvasScale scale)
{
    const QFontMetricsF metrics = PrintedFonts::of(font, printedPoints).metrics;
    return [metrics, scale](const QString& text) { return canvasPxOfDots(metrics.horizontalAdvance(text), scale); };
}

Lines split(const QString& text, const TextWidth& widthOf, double width)
{
    qsizetype hardBreak = text.indexOf(u'\n');
    if (const qsizetype cr = text.indexOf(u'\r'); cr >= 0 && (hardBreak < 0 || cr < hardBreak))
        hardBreak = cr;
    const QString line = hardBreak < 0 ? text : text.left(hardBreak);
    // The whole first line, up to a line break when there is one.
    const auto wholeLine = [&]() -> Lines {
        if (hardBreak < 0)
            return {text, QString()};
        const qsizetype after = text.mid(hardBreak, 2) == QStringLiteral("\r\n") ? hardBreak + 2 : hardBreak + 1;
        return {line, text.mid(after)};
    };
    if (widthOf(trimmedRight(line)) <= width)
        return wholeLine();

    const QList<qsizetype> bounds = characterBoundaries(line);
    qsizetype wordBreak = 0;
    qsizetype characterBreak = 0;
    qsizetype firstCharacter = 0;
    qsizetype previous = 0;
    for (int i = 0; i + 1 < bounds.size(); ++i) {
        const qsizetype p = bounds[i];
        const QStringView before = QStringView(line).sliced(previous, p - previous);
        const QStringView after = QStringView(line).sliced(p, bounds[i + 1] - p);
        previous = p;
        const QString prefix = trimmedRight(line.left(p));
        if (prefix.isEmpty())
            continue;
        if (firstCharacter == 0)
            firstCharacter = p;
        if (widthOf(prefix) > width)
            break;
        if (!isSpace(after)) {
            characterBreak = p;
            if (isSpace(before) || isWide(before) || isWide(after))
                wordBreak = p;
        }
    }
    // A word wider than the box is cut where it overflows; at least one character stays on line 1.
    const qsizetype at = wordBreak > 0 ? wordBreak : characterBreak > 0 ? characterBreak : firstCharacter;
    if (at == 0) // a single character wider than the box
        return wholeLine();
    qsizetype restStart = at;
    while (restStart < line.size() && isSpace(QStringView(line).sliced(restStart, 1)))
        ++restStart;
    return {trimmedRight(text.left(at)), text.mid(restStart)};
}

Result wrap(const Request& request)
{
    Result result;
    const int marginPx = Length::tenths(request.wrap.margin).toWholeCanvasPx(request.scale);
    if (request.group == SlotGroup::Sender) {
        const Length room = Length::canvasPx(request.canvasWidth - request.slot.left() - request.slot.width(), request.scale);
        if (!(Length::tenths(request.wrap.margin) > room))
            return result;
    }
    const int width = request.canvasWidth - marginPx - request.slot.left();
    if (width <= 0)
        return result;
    // Made only when a text has to be measured: its metrics cost more than most bounds.
    std::optional<TextWidth> measure;
    const auto widthOf = [&](const QString& text) {
        if (!measure)
            measure = request.printedSize > 0 ? printedWidth(request.font, request.printedSize, request.scale) : canvasWidth(request.font);
        return (*measure)(text);
    };
    // A text that surely fits keeps its one line without being shaped to prove it.
    const bool oneLine = !request.text.contains(u'\n') && !request.text.contains(u'\r');
    const std::optional<double> bound = oneLine && request.printedSize > 0
                                            ? printedWidthBound(request.text, request.font, request.printedSize, request.scale)
                                            : std::nullopt;
    const Lines lines = bound && *bound <= width ? Lines{request.text, QString()} : split(request.text, widthOf, width);
    result.split = true;
    result.first = lines.first;
    result.second = lines.rest;
    int left = request.slot.left();
    if (request.alignRight && request.group == SlotGroup::Recipient)
        left += roundHalfEven(widthOf(result.first) - widthOf(result.second));
    result.secondPos = QPoint(left, request.slot.top() + request.slot.height() + request.wrap.gap);
    return result;
}

namespace {

void apply(FormModel& form, ElementId slot, ElementId second, const Result& result)
{
    if (!result.split)
        return;
    form.setText(slot, result.first);
    form.setText(second, result.second);
    form.setPos(second, result.secondPos);
    form.setVisible(second, result.showsSecond());
}

} // namespace

void wrapAll(FormModel& form, const TemplateParams& record, const QStringList& orderColumns,
             const std::function<std::optional<QString>(const QString& field)>& senderValue)
{
    Request request;
    request.canvasWidth = form.canvasSize().width();
    request.scale = form.scale();

    const int recipients = form.count(ElementKind::RecipientSlot);
    for (int n = 1; n <= recipients; ++n) {
        const ElementId slot{ElementKind::RecipientSlot, n};
        const ElementId second{ElementKind::RecipientSecondLine, n};
        form.setVisible(second, false);
        if (!orderColumns.contains(record.sxrField(n)))
            continue;
        const FormElement& label = form.element(slot);
        request.text = label.text;
        request.font = label.font;
        request.slot = label.rect(); // a recipient's split reads its place and height, never its width
        request.printedSize = record.sxrFont(n).size;
        request.wrap = record.sxrWrap(n);
        request.alignRight = record.sxrAlign(n) == QStringLiteral("右齐");
        request.group = SlotGroup::Recipient;
        apply(form, slot, second, wrap(request));
    }

    const int senders = form.count(ElementKind::SenderSlot);
    for (int n = 1; n <= senders; ++n) {
        const ElementId slot{ElementKind::SenderSlot, n};
        const ElementId second{ElementKind::SenderSecondLine, n};
        form.setVisible(second, false);
        const std::optional<QString> value = senderValue ? senderValue(record.fxrField(n)) : std::nullopt;
        if (!value)
            continue;
        const int width = form.measuredWidth(slot);
        const FormElement& label = form.element(slot);
        request.text = *value;
        request.font = label.font;
        request.slot = QRect(label.pos, QSize(width, label.size.height()));
        request.printedSize = record.fxrFont(n).size;
        request.wrap = record.fxrWrap(n);
        request.alignRight = false;
        request.group = SlotGroup::Sender;
        apply(form, slot, second, wrap(request));
    }
}

} // namespace zorvex::LineWrap
