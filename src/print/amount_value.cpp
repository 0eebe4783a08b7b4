#include "print/amount_value.h"

#include "common/number_format.h"

#include <cmath>

namespace zorvex {

namespace {

// Decimals of `value` in its 15-significant-digit form, the precision "##.00" works on, so
// that a stored 0.1 + 0.2 counts as two decimals and 0.125 as three.
int decimalPlaces(double value)
{
    const QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) // only below 1e-4 (decimals) or from 1e15 (a whole number) in this form
        return text.mid(e + 1).toInt() < 0 ? 3 : 0;
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? 0 : int(text.size() - point - 1);
}

} // namespace

QString AmountValue::problem(const QString& original) const
{
    switch (status) {
    case Status::NotNumber: return QStringLiteral("金额小写“%1”不是数字").arg(original.trimmed());
    case Status::Negative: return QStringLiteral("金额小写%1是负数").arg(original.trimmed());
    case Status::TooManyDecimals:
        return QStringLiteral("金额小写%1多于两位小数").arg(original.trimmed());
    case Status::Empty:
    case Status::Valid: break;
    }
    return QString();
}

AmountValue readAmount(const QString& fieldText)
{
    AmountValue amount;
    if (fieldText.trimmed().isEmpty())
        return amount;
    bool ok = false;
    const double value = fieldText.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        amount.status = AmountValue::Status::NotNumber;
    else if (value < 0)
        amount.status = AmountValue::Status::Negative;
    else if (decimalPlaces(value) > 2)
        amount.status = AmountValue::Status::TooManyDecimals;
    else {
        amount.status = AmountValue::Status::Valid;
        amount.text = formatHashDot00(value);
    }
    return amount;
}

} // namespace zorvex
