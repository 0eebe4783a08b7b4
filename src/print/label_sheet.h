#pragma once

#include "common/length.h"
#include "print/label_paper.h"

#include <QList>
#include <QPageLayout>
#include <QString>
#include <optional>

namespace zorvex {

// One label of a sheet: the order it shows and the corner of its cell on the sheet.
struct LabelCell {
    int column = 1; // from 1
    int row = 1;    // from 1
    int record = 0; // row of the order table, from 0
    Length left = Length::mm(0);
    Length top = Length::mm(0);
};

// How labels of one size lie on sheets of label paper, one order per label: as many whole
// columns and rows as fit, each column filled top to bottom before the next. Feed 1 (垂直)
// takes the paper as it is; feed 0 (水平) turns it, so the sheet is its height wide.
class LabelSheet {
public:
    static const QString NoLabelFitsMessage;
    static constexpr int DefaultPageNumberMm = 15; // page number this far above the paper's foot
    static constexpr int MinPageNumberMm = 5;
    static constexpr int MaxPageNumberMm = 20;

    // Nothing when no label fits on the sheet (a label of size 0, or wider or higher than it).
    static std::optional<LabelSheet> arrange(PaperSize paper, int feedDirection, int labelWidthTenths,
                                             int labelHeightTenths, int records);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int labelsPerPage() const { return m_columns * m_rows; }
    // Sheets needed for every record; 0 without records.
    int pages() const { return (m_records + labelsPerPage() - 1) / labelsPerPage(); }
    int sheetWidthTenths() const { return m_sheetWidth; }
    int sheetHeightTenths() const { return m_sheetHeight; }
    PaperSize paper() const { return m_paper; }

    // The labels of page `page` (from 1) in drawing order; empty past the last page.
    QList<LabelCell> page(int page) const;
    // The page number's top-left corner: half the paper's width across and `fromFootMm` above
    // its foot, on the paper as stored, whatever the turn.
    Length pageNumberLeft() const { return Length::tenths(m_paper.widthTenths / 2.0); }
    Length pageNumberTop(int fromFootMm) const { return Length::tenths(m_paper.heightTenths) + Length::mm(-fromFootMm); }
    // The printed page: the paper with zero margins, turned landscape for feed 0.
    QPageLayout pageLayout() const;

private:
    LabelSheet() = default;

    PaperSize m_paper;
    int m_feedDirection = 1;
    int m_sheetWidth = 0;
    int m_sheetHeight = 0;
    int m_labelWidth = 0;
    int m_labelHeight = 0;
    int m_columns = 0;
    int m_rows = 0;
    int m_records = 0;
};

} // namespace zorvex
