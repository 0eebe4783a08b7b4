/*
 * Works out how many whole labels fit across and down a sheet of label paper, turning the sheet
 * for feed 0. It lists each page's cells in drawing order with the order-table row each cell
 * shows. It also builds the zero-margin page layout that the paper is printed with. The grid and
 * record count are fixed when arrange builds the sheet.
 */
#include "print/label_sheet.h"

#include "common/length.h"

#include <QPageSize>
#include <QSizeF>

#include <algorithm>

namespace zorvex {

const QString LabelSheet::NoLabelFitsMessage =
    QStringLiteral("标签的长度或高度为0，或大于纸张，纸张上排不下标签！请检查标签尺寸和纸张大小。");

std::optional<LabelSheet> LabelSheet::arrange(PaperSize paper, int feedDirection, int labelWidthTenths,
                                              int labelHeightTenths, int records)
{
    LabelSheet sheet;
    sheet.m_paper = paper;
    sheet.m_feedDirection = feedDirection;
    // For example, A4 (2100 × 2970) with feed 0 becomes a sheet 2970 wide and 2100 high.
    const bool turned = feedDirection == 0;
    sheet.m_sheetWidth = turned ? paper.heightTenths : paper.widthTenths;
    sheet.m_sheetHeight = turned ? paper.widthTenths : paper.heightTenths;
    sheet.m_labelWidth = labelWidthTenths;
    sheet.m_labelHeight = labelHeightTenths;
    if (labelWidthTenths <= 0 || labelHeightTenths <= 0 || sheet.m_sheetWidth <= 0 || sheet.m_sheetHeight <= 0)
        return std::nullopt;
    // Integer division keeps only whole labels: 2100 / 1000 gives 2 columns, and 2970 / 1500 gives
    // 1 row, so 2 labels per page.
    sheet.m_columns = sheet.m_sheetWidth / labelWidthTenths;
    sheet.m_rows = sheet.m_sheetHeight / labelHeightTenths;
    if (sheet.labelsPerPage() == 0)
        return std::nullopt;
    // A negative record count is treated as 0.
    sheet.m_records = std::max(0, records);
    return sheet;
}

QList<LabelCell> LabelSheet::page(int page) const
{
    QList<LabelCell> cells;
    // With 2 labels per page, page 2 starts at record 2: cell (1,1) holds record 2 at left 0, and
    // cell (2,1) holds record 3 at left 1000 tenths.
    int record = (page - 1) * labelsPerPage();
    if (page < 1)
        return cells;
    // Columns are the outer loop, so each column is filled top to bottom before the next column
    // starts.
    for (int c = 1; c <= m_columns; ++c) {
        for (int r = 1; r <= m_rows; ++r) {
            if (record >= m_records)
                return cells;
            cells.append({c, r, record++, Length::tenths(double(m_labelWidth) * (c - 1)),
                          Length::tenths(double(m_labelHeight) * (r - 1))});
        }
    }
    return cells;
}

QPageLayout LabelSheet::pageLayout() const
{
    // ExactMatch keeps the custom size as given instead of snapping it to a nearby standard size.
    const QPageSize size(QSizeF(Length::tenths(m_paper.widthTenths).toMm(), Length::tenths(m_paper.heightTenths).toMm()), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
    return QPageLayout(size, m_feedDirection == 0 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace zorvex
