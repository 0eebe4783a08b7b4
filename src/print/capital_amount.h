#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvex {

class FormModel;

// An amount in Chinese capital numerals, as written into 金额大写 and shown in the capital boxes.
namespace CapitalAmount {

constexpr int MaxIntegerDigits = 12; // up to the 亿 group

// The capitals of a "##.00" text ("1234.56" -> 壹仟贰佰叁拾肆元伍角陆分整, ".50" -> 元伍角零分整,
// ".00" -> 元整). The integer part must have at most MaxIntegerDigits digits.
QString spell(const QString& hashDot00);

// What Enter in 金额小写 writes into 金额大写. `capitals` is written even when empty, so a
// cleared, zero or refused amount never leaves the capitals of the amount before; `message`,
// when not empty, is shown to the user.
struct Text {
    QString capitals;
    QString message;
};
Text forAmount(const QString& fieldText);

// The capital boxes: box k (1 = leftmost) of `texts`. When `refusal` is not empty the amount
// cannot be shown without dropping or changing digits: the boxes are empty and the record must
// not be printed; `refusal` is the message for the user.
struct Boxes {
    QStringList texts;
    QString refusal;
};
// The integer digits of 金额小写 right-aligned into `boxCount` boxes as numerals, the boxes
// before them 零; tenths and hundredths are not shown. An empty text counts as 0.
Boxes boxes(const QString& fieldText, int boxCount);

// The capital boxes of `form` filled from 金额小写 at binding. Call only when the order table has
// the column 金额小写; with no capital boxes nothing changes. Returns the refusal ("" when the
// record may be printed).
QString fillBoxes(FormModel& form, const QString& fieldText);

} // namespace CapitalAmount

} // namespace zorvex
