#pragma once

#include <QString>

namespace zorvex {

// The record's 金额小写 read as an amount of money, once, for the capitals, the capital boxes and
// the amount digit boxes alike. More than two decimals are rounded as "##.00" rounds them
// (0.125 gives .13); a text that is not a number, or a negative value, is refused with a message.
struct AmountValue {
    enum class Status { Empty, Valid, NotNumber, Negative };

    Status status = Status::Empty;
    // "##.00" of the amount (".50", "1234.56"); set for Valid only.
    QString text;

    bool isValid() const { return status == Status::Valid; }
    // Integer digits of `text`, none below 1 (".50" has 0).
    int integerDigits() const { return text.isEmpty() ? 0 : int(text.size()) - 3; }
    // Why the amount cannot be written, as a clause of a message ("" when Empty or Valid).
    QString problem(const QString& original) const;
};

// Reads the field's plain text (as the dataset gives it: "1234.5", "1e+20", "", surrounding
// blanks allowed). Blank text is Empty; a zero is Valid (".00").
AmountValue readAmount(const QString& fieldText);

} // namespace zorvex
