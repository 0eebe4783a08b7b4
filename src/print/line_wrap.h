#pragma once

#include "form/form_element.h"
#include "form/form_model.h"
#include "common/length.h"
#include "template/template_records.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace zorvex {

class TemplateParams;

// Automatic line wrap of slot texts into the slot label and its second-line label. Slots are
// measured as they print: the slot's face at its printed size, brought back to canvas px, so a
// line split at the wrap position ends there on paper too (the canvas font is rounded to whole
// points and would let the printed line run past it). Text never gets lost: whatever does not
// fit on line 1 goes to line 2, even when line 2 is longer than the wrap width.
namespace LineWrap {

struct Lines {
    QString first;
    QString rest; // empty when the text fits
};

// The width of a text in canvas px.
using TextWidth = std::function<double(const QString&)>;
// As the canvas label shows it: whole px at 96 logical dpi in the canvas font.
TextWidth canvasWidth(const ElementFont& font);
// As the page prints it: `font`'s face at `printedPoints`, measured at printer resolution and
// converted to canvas px the way the renderer converts canvas px to printer dots.
TextWidth printedWidth(const ElementFont& font, double printedPoints, CanvasScale scale);

// An upper bound on printedWidth(font, printedPoints, scale)(text) found without shaping the text:
// the advances of its characters one at a time, plus room for kerning. Nullopt for a text with a
// character outside the scripts where that holds (Latin, CJK, kana, Hangul and full-width forms)
// or a control character. A batch shapes most slots only to learn that they fit with room to spare.
std::optional<double> printedWidthBound(const QString& text, const ElementFont& font, double printedPoints, CanvasScale scale);

// Splits `text` where a word-wrapping text box `width` px wide would end its first line:
// between any two characters when either is Chinese (a double-byte GBK character), after the
// spaces between Latin words, at a line break; a Latin word wider than the box is cut between
// letters. Spaces at the break are dropped; a character (or surrogate pair) is never cut.
Lines split(const QString& text, const TextWidth& widthOf, double width);
inline Lines split(const QString& text, const ElementFont& font, int width)
{
    return split(text, canvasWidth(font), width);
}

struct Request {
    QString text;        // what to split: the label's text, or a sender's raw field value
    ElementFont font;    // the slot label's canvas font
    int printedSize = 0; // the slot's printed size in points; 0 measures in the canvas font
    QRect slot;          // the slot label as it stands now, canvas px; the width is read for sender slots only
    int canvasWidth = 0; // canvas px
    WrapSpec wrap;       // margin 0.1 mm from the form's right edge, gap canvas px (not scaled)
    CanvasScale scale;
    bool alignRight = false; // "右齐"; "居中" places the second line like "左齐"
    SlotGroup group = SlotGroup::Recipient;
};

struct Result {
    bool split = false; // false: the slot label keeps its text and has no second line
    QString first;
    QString second;
    QPoint secondPos;
    // A second line of exactly one space stays hidden.
    bool showsSecond() const { return !second.isEmpty() && second != QStringLiteral(" "); }
};

// W = canvas width − round(margin × scale / 10) − slot left. Recipient slots are always split;
// sender slots only when the label reaches into the margin. W ≤ 0 (the slot starts inside the
// margin) does not split.
Result wrap(const Request& request);

// Binding's last step: every second line hidden, then recipient slots whose field is one of
// `orderColumns` wrapped from their label text, and sender slots from the raw value that
// `senderValue` gives for their field (nullopt when there is none: the slot is left as it is).
void wrapAll(FormModel& form, const TemplateParams& record, const QStringList& orderColumns,
             const std::function<std::optional<QString>(const QString& field)>& senderValue);

} // namespace LineWrap

} // namespace zorvex
