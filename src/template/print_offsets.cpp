#include "template/print_offsets.h"

namespace zorvex {

const QString PrintOffsets::NotNumbersMessage = QStringLiteral("位置校正应该填写数字!");

std::optional<PrintOffsets> PrintOffsets::parse(const QString& x, const QString& y)
{
    bool okX = false;
    bool okY = false;
    const int left = x.trimmed().toInt(&okX);
    const int top = y.trimmed().toInt(&okY);
    if (!okX || !okY)
        return std::nullopt;
    return PrintOffsets{left, top};
}

} // namespace zorvex
