#pragma once

#include "template/slot_group.h"

#include <QColor>
#include <QFont>
#include <QHashFunctions>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <compare>
#include <optional>

namespace zorvex {

// The kinds of element on the canvas. The order is the stacking order, bottom first: the fixed
// children of the form (box marks, amount cells, icon) lie under the labels made from the record,
// and the notes (text boxes) lie over everything.
enum class ElementKind {
    BoxMark,             // 1..6, the empty boxes drawn around the recipient postal digits
    AmountCell,          // 1..9 as the amount digit boxes hknumber1..9: 1 is the rightmost, 9 the leftmost
    Icon,                // 1
    SenderSlot,          // 1..fxrCount
    SenderSecondLine,    // 1..fxrCount
    SenderPostDigit,     // 1..6
    RecipientSlot,       // 1..sxrCount
    RecipientSecondLine, // 1..sxrCount
    RecipientPostDigit,  // 1..6, with the box marks
    Capital,             // 1..capitalCount, the amount-in-capitals characters
    Note,                // 1..noteCount
};

// The kinds of a slot group's elements, and the group an element belongs to (recipient for
// the kinds outside both groups).
ElementKind slotKind(SlotGroup group);
ElementKind secondLineKind(SlotGroup group);
ElementKind postDigitKind(SlotGroup group);
SlotGroup groupOf(ElementKind kind);

struct ElementId {
    ElementKind kind = ElementKind::Icon;
    int index = 1;
    friend auto operator<=>(const ElementId&, const ElementId&) = default;
};

inline size_t qHash(const ElementId& id, size_t seed = 0)
{
    return qHashMulti(seed, int(id.kind), id.index);
}

// The font of an element as the canvas shows it. `pointSize` is the canvas size (for slots the
// printed size × displayScale / 3.78, rounded); the printed size stays in the record. Style is
// shown (and printed) but never stored.
struct ElementFont {
    QString family;
    int pointSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    // Canvas fonts are sized in pixels at 96 logical dpi, as the platform converted point sizes
    // (MulDiv(size, 96, 72)), so widths are the same on every screen and in tests. A size of 0
    // or less (an unset record) shows at 9 points.
    QFont toQFont() const;
    static int pixelSize(int pointSize);
    friend bool operator==(const ElementFont&, const ElementFont&) = default;
};

// One element of the form in canvas px. Text labels (slots, second lines, digits, capitals,
// amount cells) size themselves to their text; box marks, notes and the icon have a fixed size.
struct FormElement {
    ElementId id;
    QString text;
    // The field a slot or postal digit was made for (the check-box caption); empty otherwise.
    QString field;
    QString hint;
    ElementFont font;
    QPoint pos;
    QSize size;
    bool visible = true;
    bool autoSize = true;
    // Recipient slot 2 aligned "右齐": the right edge it keeps (sxrPos[2].x). Set at creation and
    // by the user's moves only, so binding a text of another width never shifts what is saved.
    std::optional<int> rightAnchor;
    // The icon's picture; a null image shows the placeholder.
    QImage image;
    // The text is the sample the element was made with (留言n, the capital numerals) and no
    // record has replaced it yet: the canvas shows it, paper never does.
    bool placeholder = false;

    QRect rect() const { return QRect(pos, size); }
};

} // namespace zorvex
