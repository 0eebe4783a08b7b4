/*
 * Turns record values into grid text and column widths, measured in GBK bytes of the value and the
 * field name; sizeColumns applies width to each column from the dataset's current record.
 */
#include "pages/column_sizing.h"

#include "common/gbk_text_file.h"
#include "common/rounding.h"
#include "storage/dataset.h"

namespace zorvex::ColumnSizing {

QString cellText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

int width(const QString& valueText, const QString& fieldName, int dataAreaWidth)
{
    int w = PixelsPerByte * GbkText::byteLength(valueText);
    w = qMax(w, PixelsPerByte * GbkText::byteLength(fieldName));
    const int third = roundHalfEven(dataAreaWidth / 3.0);
    // The cap comes before the floor, so the floor wins when they clash: a 60-pixel data area
    // gives a third of 20, which is then raised to 32.
    if (w > third)
        w = third;
    if (w < MinimumWidth)
        w = MinimumWidth;
    return w;
}

void sizeColumns(GridColumns& columns, const Dataset& dataset, int dataAreaWidth)
{
    for (GridColumn& column : columns) {
        const QVariant value = dataset.value(column.field);
        column.width = width(cellText(value), column.field, dataAreaWidth);
    }
}

} // namespace zorvex::ColumnSizing
