#include "form/form_element.h"

#include <algorithm>

namespace zorvex {

ElementKind slotKind(SlotGroup group)
{
    return group == SlotGroup::Recipient ? ElementKind::RecipientSlot : ElementKind::SenderSlot;
}

ElementKind secondLineKind(SlotGroup group)
{
    return group == SlotGroup::Recipient ? ElementKind::RecipientSecondLine : ElementKind::SenderSecondLine;
}

ElementKind postDigitKind(SlotGroup group)
{
    return group == SlotGroup::Recipient ? ElementKind::RecipientPostDigit : ElementKind::SenderPostDigit;
}

SlotGroup groupOf(ElementKind kind)
{
    switch (kind) {
    case ElementKind::SenderSlot:
    case ElementKind::SenderSecondLine:
    case ElementKind::SenderPostDigit: return SlotGroup::Sender;
    default: return SlotGroup::Recipient;
    }
}

int ElementFont::pixelSize(int pointSize)
{
    // MulDiv rounds halves away from zero; sizes are positive here. A damaged record's size is
    // kept within what a screen can show.
    const int points = pointSize > 0 ? std::min(pointSize, 1000) : 9;
    return (points * 96 + 36) / 72;
}

QFont ElementFont::toQFont() const
{
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(pixelSize(pointSize));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

} // namespace zorvex
