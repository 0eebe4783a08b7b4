#pragma once

#include <QFontMetrics>
#include <QString>

namespace zorvex {

// The width in pixels a record counter needs inside its frame: enough for `text` and never
// less than the largest count of an order table ("1600000/1600000"), so the box does not
// change size as the cursor moves and a large count is never cut off.
inline int countTextWidth(const QFontMetrics& metrics, const QString& text)
{
    static const QString Largest = QStringLiteral("8888888/8888888");
    // A few pixels for the text margins the box or label keeps on each side.
    constexpr int Margins = 10;
    return qMax(metrics.horizontalAdvance(Largest), metrics.horizontalAdvance(text)) + Margins;
}

} // namespace zorvex
