#pragma once

#include "pages/page_kind.h"
#include "storage/field_info.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

namespace zorvex {

// One row of an entry panel: a label with the field's name and an edit box beside it, in the
// scroll box's pixels.
struct EntryPanelRow {
    FieldInfo field;
    QString caption;  // field name + "："
    QPoint labelPos;
    QRect edit;
    bool editHidden = false; // the memo box stands in for it
};

// Where the labels, edit boxes and the orders panel's memo box and browse button go, computed
// from the fields in display order and the scroll box's width.
struct EntryPanelLayout {
    static constexpr int MaxRows = 80;
    static constexpr int FontPoints = 9; // the pages' 宋体 9 pt
    static constexpr int LabelLeft = 12;
    static constexpr int EditHeight = 22;
    static constexpr int RightMargin = 30;
    static constexpr QSize MemoSize{381, 97};
    static constexpr QSize BrowseSize{18, 20};
    static inline const QString MemoField = QStringLiteral("备注");
    static inline const QString PhotoField = QStringLiteral("照片路径");

    QList<EntryPanelRow> rows;
    std::optional<QRect> memoBox;      // orders: over the hidden edit box of a memo 备注
    std::optional<QRect> browseButton; // orders: right of the 照片路径 box
    int browseRow = -1;

    static int editLeft(PageKind kind) { return kind == PageKind::Orders ? 112 : 104; }
    // Tops of row `row` (from 0) when no memo box stands above it.
    static int labelTop(int row) { return 25 * (row + 1) - 11; }
    static int editTop(int row) { return 25 * (row + 1) - 15; }
    // The edit box's width for `field` on the page's panel in a scroll box `scrollWidth` wide.
    static int editWidth(const FieldInfo& field, PageKind kind, int scrollWidth, int points = FontPoints);

    // Rows for the first MaxRows of `fields`, with the extras of the orders panel.
    static EntryPanelLayout build(PageKind kind, const FieldList& fields, int scrollWidth);
    // The height the rows need inside the scroll box.
    int contentHeight() const;
};

} // namespace zorvex
