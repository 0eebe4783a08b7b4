/*
 * Reads the 金额小写 text once into an AmountValue and words its problems. Blank text stays Empty, and
 * a text that does not give a finite double is NotNumber. A negative value is Negative; anything
 * else is Valid, with its "##.00" text.
 */
#include "print/amount_value.h"

#include "common/number_format.h"

#include <cmath>

namespace zorvex {

QString AmountValue::problem(const QString& original) const
{
    switch (status) {
    case Status::NotNumber: return QStringLiteral("金额小写“%1”不是数字").arg(original.trimmed());
    case Status::Negative: return QStringLiteral("金额小写%1是负数").arg(original.trimmed());
    case Status::Empty:
    case Status::Valid: break;
    }
    return QString();
}

AmountValue readAmount(const QString& fieldText)
{
    AmountValue amount;
    // Blank text returns with an empty `text`, so integerDigits gives 0.
    if (fieldText.trimmed().isEmpty())
        return amount;
    bool ok = false;
    const double value = fieldText.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        amount.status = AmountValue::Status::NotNumber;
    else if (value < 0)
        amount.status = AmountValue::Status::Negative;
    else {
        amount.status = AmountValue::Status::Valid;
        amount.text = formatHashDot00(value);
    }
    return amount;
}

} // namespace zorvex
