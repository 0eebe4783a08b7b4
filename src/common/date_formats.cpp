/*
 * Formats dates and times with fixed Qt patterns; an invalid date or time gives an empty string.
 */
#include "common/date_formats.h"

namespace zorvex {

QString shortDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString longDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy年MM月dd日"));
}

QString longTime(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace zorvex
