/*
 * Parses the two typed offset boxes into tenths of a millimetre; parse() succeeds only when both
 * boxes hold whole numbers.
 */
#include "template/print_offsets.h"

namespace zorvex {

const QString PrintOffsets::NotNumbersMessage = QStringLiteral("位置校正应该填写数字!");

std::optional<int> PrintOffsets::parseTenths(const QString& text)
{
    bool ok = false;
    // Decimals and empty text fail: " 12 " gives 12, while "1.5" or "" gives nothing.
    const int tenths = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(tenths) : std::nullopt;
}

std::optional<PrintOffsets> PrintOffsets::parse(const QString& x, const QString& y)
{
    const std::optional<int> left = parseTenths(x);
    const std::optional<int> top = parseTenths(y);
    if (!left || !top)
        return std::nullopt;
    return PrintOffsets{*left, *top};
}

} // namespace zorvex
