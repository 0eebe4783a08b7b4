/*
 * Turns an amount text into Chinese capital numerals in two forms: spell builds the full reading
 * (integer groups, 元, 角 and 分, 整) for 金额大写, and boxes spreads the integer digits one numeral per
 * capital box. forAmount and fillBoxes both start from readAmount and refuse invalid or oversized
 * amounts with a message, returning empty text instead of keeping an older value.
 */
#include "print/capital_amount.h"

#include "form/form_model.h"
#include "print/amount_value.h"

namespace zorvex::CapitalAmount {

namespace {

// Indexed by digit value, so the numeral for digit d sits at position d.
const QString Numerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
// Position 0 is never read, since spellGroup adds a unit only when digits follow.
const QString Units = QStringLiteral(" 拾佰仟"); // by the digits that follow in the group

QString numeral(QChar digit)
{
    return Numerals.at(digit.digitValue());
}

// One group of up to four digits. A run of zeros gives one 零 before the next digit and
// nothing at the group's end, so a group of zeros is empty.
QString spellGroup(QStringView group)
{
    QString out;
    const qsizetype width = group.size();
    for (qsizetype k = 0; k < width; ++k) {
        const QChar digit = group[k];
        // For 1001: 壹仟, nothing for the first 0, 零 for the second (a 1 follows), then 壹, giving
        // 壹仟零壹.
        const qsizetype following = width - 1 - k;
        if (digit != u'0') {
            out += numeral(digit);
            if (following > 0)
                out += Units.at(following);
        } else if (following > 0 && group[k + 1] != u'0') {
            out += u'零';
        }
    }
    return out;
}

QString spellInteger(QStringView digits)
{
    QStringList groups;
    // Groups are cut from the right, so only the first may be short: 123456789 gives 1, 2345 and
    // 6789.
    for (qsizetype end = digits.size(); end > 0; end -= 4) {
        const qsizetype start = std::max<qsizetype>(0, end - 4);
        groups.prepend(spellGroup(digits.sliced(start, end - start)));
    }
    switch (groups.size()) {
    case 0: return QString();
    case 1: return groups[0];
    case 2: return groups[0] + u'万' + groups[1];
    default:
        // An empty 万 group is skipped: 100000005 reads 壹亿零伍.
        if (groups[1].isEmpty())
            return groups[0] + u'亿' + groups[2];
        return groups[0] + u'亿' + groups[1] + u'万' + groups[2];
    }
}

QString spellFraction(QChar tenths, QChar hundredths)
{
    // A zero tenths digit gives a bare 零 with no 角, so a fraction of .05 reads 零伍分.
    QString out = tenths == u'0' ? QStringLiteral("零") : numeral(tenths) + u'角';
    out += numeral(hundredths) + u'分';
    return out == QStringLiteral("零零分") ? QString() : out;
}

} // namespace

QString spell(const QString& hashDot00)
{
    const qsizetype point = hashDot00.indexOf(u'.');
    const QStringView text(hashDot00);
    // Expects a point followed by two digits; an empty or zero integer part spells as nothing, so
    // .50 gives 元伍角零分整.
    return spellInteger(text.left(point)) + u'元' + spellFraction(text[point + 1], text[point + 2]) + u'整';
}

Text forAmount(const QString& fieldText)
{
    const AmountValue amount = readAmount(fieldText);
    if (amount.status == AmountValue::Status::Empty)
        return {};
    if (!amount.isValid())
        return {QString(), amount.problem(fieldText) + QStringLiteral("，不能写成大写金额！")};
    if (amount.integerDigits() > MaxIntegerDigits)
        return {QString(), QStringLiteral("金额小写%1超过12位整数，不能写成大写金额！").arg(amount.text)};
    if (amount.text == QStringLiteral(".00"))
        return {};
    return {spell(amount.text), QString()};
}

Boxes boxes(const QString& fieldText, int boxCount)
{
    Boxes out;
    if (boxCount <= 0)
        return out;
    // A blank field is read as 0, which fills every box with 零 instead of refusing.
    const AmountValue amount = readAmount(fieldText.trimmed().isEmpty() ? QStringLiteral("0") : fieldText);
    const int digits = amount.integerDigits();
    if (!amount.isValid())
        out.refusal = amount.problem(fieldText) + QStringLiteral("，不能打印这条记录！");
    else if (digits > boxCount)
        out.refusal = QStringLiteral("金额%1的整数有%2位，多于%3个大写金额字，不能打印这条记录！")
                          .arg(amount.text).arg(digits).arg(boxCount);
    if (!out.refusal.isEmpty()) {
        // On refusal every box is emptied, so no digit of a rejected amount is printed.
        out.texts = QStringList(boxCount, QString());
        return out;
    }
    out.texts = QStringList(boxCount, Numerals.left(1));
    // Right-aligns the integer digits: 123.45 in five boxes gives 零 零 壹 贰 叁, box 5 taking the last
    // integer digit.
    for (int i = 1; i <= digits; ++i)
        out.texts[boxCount - i] = numeral(amount.text.at(digits - i));
    return out;
}

QString fillBoxes(FormModel& form, const QString& fieldText)
{
    const int count = form.count(ElementKind::Capital);
    if (count == 0)
        return QString();
    const Boxes filled = boxes(fieldText, count);
    // boxes returns exactly count texts, so texts[k - 1] is always in range.
    for (int k = 1; k <= count; ++k)
        form.setText({ElementKind::Capital, k}, filled.texts[k - 1]);
    return filled.refusal;
}

} // namespace zorvex::CapitalAmount
