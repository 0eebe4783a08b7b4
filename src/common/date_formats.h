#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace zorvex {

// The program's date and time formats: every date written into a table or shown is "yyyy-MM-dd".
QString shortDate(const QDate& date);
QString longDate(const QDate& date);  // "yyyy年MM月dd日"
QString longTime(const QTime& time);  // "HH:mm:ss"

inline QString todayShort() { return shortDate(QDate::currentDate()); }
inline QString nowLongTime() { return longTime(QTime::currentTime()); }

} // namespace zorvex
