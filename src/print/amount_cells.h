#pragma once

#include <QString>

#include <array>
#include <optional>

namespace zorvex {

class FormModel;
class TemplateParams;

// The amount digit boxes hknumber1..9 of a remittance form ("汇款单"): hknumber1 holds the
// hundredths, hknumber2 the tenths, hknumber3.. the integer digits from the units up, and the
// first box left of the highest digit holds "￥", moved a little to the left.
namespace AmountCells {

constexpr int Count = 9;
constexpr int SignShift = -3; // canvas px, the "￥" sits closer to the first digit
inline const QString Sign = QStringLiteral("￥");

struct Cell {
    QString text;
    bool visible = false;
    int shift = 0; // canvas px added to the cell's laid-out left
};

// cells[m - 1] is hknumber m. When `refusal` is not empty every cell is hidden and the record
// must not be printed; `refusal` is the message for the user.
struct Fill {
    std::array<Cell, Count> cells;
    QString refusal;
};

// The cells for 金额小写. An empty text shows nothing and prints; an amount whose digits do not
// all fit the seven cells 3..9, or that is not an exact amount, is refused rather than cut.
Fill forAmount(const QString& fieldText);

// Binding's fill of `form`: all nine cells emptied, hidden and placed from the record again
// (so the sign's shift never adds up), then, on remittance forms and when the order table has
// 金额小写 (`fieldText` set), filled from it. Returns the refusal ("" when it may be printed).
QString fill(FormModel& form, const TemplateParams& record, const std::optional<QString>& fieldText);

} // namespace AmountCells

} // namespace zorvex
