/*
 * Computes entry-panel geometry: editWidth sizes one edit box from the field's size or type, and
 * build places rows at fixed 25-pixel steps, adding the orders panel's memo box and browse button
 * and pushing later rows down. contentHeight reports the bottom of what build placed.
 */
#include "pages/entry_panel_layout.h"

#include "common/rounding.h"

#include <algorithm>

namespace zorvex {

int EntryPanelLayout::editWidth(const FieldInfo& field, PageKind kind, int scrollWidth, int points)
{
    // Example at 9 points: a text field of size 10 gives 10*9*0.8 = 72, while size 5 gives 36,
    // raised to 50; a date then becomes 76 (9*12*0.7 = 75.6), and a number or an orders currency
    // field 126.
    int width = std::max(50, roundHalfEven(field.size * points * 0.8));
    switch (field.type) {
    case FieldType::Date: width = roundHalfEven(points * 12 * 0.7); break;
    case FieldType::Integer:
    case FieldType::Floating: width = roundHalfEven(points * 20 * 0.7); break;
    case FieldType::Currency:
        if (kind == PageKind::Orders)
            width = roundHalfEven(points * 20 * 0.7);
        break;
    case FieldType::Text:
    case FieldType::Memo: break;
    }
    // A scroll box narrower than the left margins leaves no room rather than a negative width.
    return std::clamp(width, 0, std::max(0, scrollWidth - editLeft(kind) - RightMargin));
}

EntryPanelLayout EntryPanelLayout::build(PageKind kind, const FieldList& fields, int scrollWidth)
{
    EntryPanelLayout layout;
    const int count = std::min<int>(int(fields.size()), MaxRows);
    // The memo box is taller than a row: the rows below it move down by the difference, so
    // no row hides behind it.
    int below = 0;
    for (int i = 0; i < count; ++i) {
        EntryPanelRow row;
        row.field = fields[i];
        row.caption = row.field.name + QStringLiteral("：");
        row.labelPos = QPoint(LabelLeft, labelTop(i) + below);
        row.edit = QRect(editLeft(kind), editTop(i) + below, editWidth(row.field, kind, scrollWidth), EditHeight);
        if (kind == PageKind::Orders) {
            // Only the first memo-typed 备注 gets the box; each later row moves down by 97 - 22 = 75
            // pixels.
            if (row.field.name == MemoField && row.field.type == FieldType::Memo && !layout.memoBox) {
                row.editHidden = true;
                layout.memoBox = QRect(row.edit.topLeft(), MemoSize);
                below += MemoSize.height() - EditHeight;
            } else if (row.field.name == PhotoField) {
                // The button sits one pixel right of the edit box, level with its top.
                layout.browseButton = QRect(QPoint(row.edit.left() + row.edit.width() + 1, row.edit.top()), BrowseSize);
                layout.browseRow = i;
            }
        }
        layout.rows.append(row);
    }
    return layout;
}

int EntryPanelLayout::contentHeight() const
{
    int bottom = rows.isEmpty() ? 0 : rows.last().edit.bottom() + 1;
    if (memoBox)
        bottom = std::max(bottom, memoBox->bottom() + 1);
    // QRect::bottom() is the last pixel row, hence the +1, then 8 pixels of padding.
    return bottom + 8;
}

} // namespace zorvex
