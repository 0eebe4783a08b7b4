#include "common/number_format.h"

#include <QByteArray>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace zorvex {

namespace {

struct TwoDecimals {
    bool negative = false;
    QString integerDigits; // no leading zeros; empty for 0
    QString fraction;      // exactly two digits
};

// Rounds |value| to two decimals, halves away from zero, on its shortest 15-digit decimal form.
TwoDecimals roundTwoDecimals(double value)
{
    TwoDecimals out;
    if (!std::isfinite(value)) {
        out.fraction = QStringLiteral("00");
        return out;
    }
    char buffer[64];
    // 15 significant places, rounded once by printf (d.ddddddddddddddde±XX); cutting a longer
    // form would round twice and turn 9.995 into 9.99.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    QByteArray text(buffer);
    const int ePos = text.indexOf('e');
    QByteArray mantissa = text.left(ePos);
    mantissa.remove(1, 1); // drop the point
    const int exponent = text.mid(ePos + 1).toInt();

    // Digits as a plain number with the point after position exponent+1.
    QString digits = QString::fromLatin1(mantissa);
    int pointPos = exponent + 1;
    if (pointPos <= 0) {
        digits = QString(-pointPos + 1, u'0') + digits;
        pointPos = 1;
    }
    while (digits.size() < pointPos + 3)
        digits += u'0';

    QString kept = digits.left(pointPos + 2);
    const bool roundUp = digits.at(pointPos + 2) >= u'5';
    if (roundUp) {
        int i = int(kept.size()) - 1;
        while (i >= 0) {
            if (kept[i] == u'9') {
                kept[i] = u'0';
                --i;
            } else {
                kept[i] = QChar(kept[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            kept.prepend(u'1');
            ++pointPos;
        }
    }
    QString integerPart = kept.left(pointPos);
    while (!integerPart.isEmpty() && integerPart.front() == u'0')
        integerPart.remove(0, 1);
    out.integerDigits = integerPart;
    out.fraction = kept.mid(pointPos, 2);
    out.negative = value < 0 && (!integerPart.isEmpty() || out.fraction != QLatin1String("00"));
    return out;
}

} // namespace

QString formatHashDot00(double value)
{
    const TwoDecimals r = roundTwoDecimals(value);
    return (r.negative ? QStringLiteral("-") : QString()) + r.integerDigits + u'.' + r.fraction;
}

QString formatThousandsDot00(double value)
{
    const TwoDecimals r = roundTwoDecimals(value);
    QString integer = r.integerDigits.isEmpty() ? QStringLiteral("0") : r.integerDigits;
    for (qsizetype pos = integer.size() - 3; pos > 0; pos -= 3)
        integer.insert(pos, u',');
    return (r.negative ? QStringLiteral("-") : QString()) + integer + u'.' + r.fraction;
}

double parseNumber(QStringView text, bool* ok)
{
    // Digits with at most one point and an optional minus sign; anything else (spaces,
    // exponents, signs, "inf") is left to Qt.
    constexpr qsizetype MaxPlain = 32;
    char plain[MaxPlain];
    const qsizetype size = text.size();
    bool simple = size > 0 && size <= MaxPlain;
    int digits = 0, points = 0;
    for (qsizetype i = 0; simple && i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.')
            ++points;
        else if (!(c == u'-' && i == 0))
            simple = false;
        plain[i] = char(c);
    }
    if (simple && digits > 0 && points <= 1) {
        double value = 0;
        const auto [end, error] = std::from_chars(plain, plain + size, value);
        if (error == std::errc() && end == plain + size) {
            *ok = true;
            return value;
        }
    }
    return text.toDouble(ok);
}

} // namespace zorvex
