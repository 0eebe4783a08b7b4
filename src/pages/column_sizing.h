#pragma once

#include "pages/grid_layout.h"

namespace zorvex {

class Dataset;

// The orders grid's sizing rule ("平均客户数据列宽"): each column as wide as the current record's
// value, at least its field name, at most a third of the page's data area, at least 32 pixels.
namespace ColumnSizing {

constexpr int PixelsPerByte = 8;
constexpr int MinimumWidth = 32;

// A value as the grid shows it: numbers without binary noise (19.9 * 3 shows 59.7), NULL empty.
QString cellText(const QVariant& value);
// Width of one column; lengths are GBK bytes, so a Chinese character counts 2.
int width(const QString& valueText, const QString& fieldName, int dataAreaWidth);
// Sizes every column from the dataset's current record; no columns, nothing to do.
void sizeColumns(GridColumns& columns, const Dataset& dataset, int dataAreaWidth);

} // namespace ColumnSizing

} // namespace zorvex
