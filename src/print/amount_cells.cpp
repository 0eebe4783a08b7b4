/*
 * Turns the 金额小写 text into the nine amount boxes of a remittance form. forAmount reads the text
 * through readAmount and lays its characters right to left from the hundredths, refusing oversize
 * or invalid amounts. fill places the boxes from the record again before writing, so each bind
 * starts from the laid-out positions.
 */
#include "print/amount_cells.h"

#include "form/form_model.h"
#include "print/amount_value.h"

namespace zorvex::AmountCells {

Fill forAmount(const QString& fieldText)
{
    Fill out;
    const AmountValue amount = readAmount(fieldText);
    if (amount.status == AmountValue::Status::Empty)
        return out;
    if (!amount.isValid()) {
        out.refusal = amount.problem(fieldText) + QStringLiteral("，不能打印这条记录！");
        return out;
    }
    // Every character but the point needs a cell; 12345678.90 would lose its leading 1.
    const QString& text = amount.text;
    const qsizetype length = text.size();
    if (length - 1 > Count) {
        out.refusal = QStringLiteral("金额%1超过汇款单金额格的位数，不能打印这条记录！").arg(text);
        return out;
    }
    const auto put = [&](int m, qsizetype index) {
        out.cells[m - 1].text = text.at(index);
        out.cells[m - 1].visible = true;
    };
    // For "1234.56" (length 7), box 1 gets '6' and box 2 gets '5'. Boxes 3..6 then take indexes 3
    // down to 0 ('4','3','2','1'), which skips the point at index 4.
    put(1, length - 1);
    put(2, length - 2);
    for (int m = 3; m <= Count && length - 1 - m >= 0; ++m)
        put(m, length - 1 - m);
    // The sign takes the first empty box from 3 up: box 7 for "1234.56" and box 3 for ".50". When
    // all nine boxes hold digits, no ￥ is shown.
    for (int m = 3; m <= Count; ++m) {
        if (!out.cells[m - 1].visible) {
            out.cells[m - 1] = Cell{Sign, true, SignShift};
            break;
        }
    }
    return out;
}

QString fill(FormModel& form, const TemplateParams& record, const std::optional<QString>& fieldText)
{
    form.placeAmountCells(record);
    if (!fieldText || !form.setup().remittance)
        return QString();
    const Fill filled = forAmount(*fieldText);
    for (int m = 1; m <= Count; ++m) {
        const Cell& cell = filled.cells[m - 1];
        const ElementId id{ElementKind::AmountCell, m};
        form.setText(id, cell.text);
        form.setVisible(id, cell.visible);
        if (cell.shift != 0)
            form.setPos(id, form.element(id).pos + QPoint(cell.shift, 0));
    }
    return filled.refusal;
}

} // namespace zorvex::AmountCells
