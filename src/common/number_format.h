#pragma once

#include <QString>
#include <QStringView>

namespace zorvex {

// "##.00": two decimals, halves away from zero, no leading zero (0.5 -> ".50", 0 -> ".00",
// 1.125 -> "1.13"). Works on the value's 15-significant-digit decimal form, so 1.005 gives "1.01".
QString formatHashDot00(double value);

// "#,##0.00": thousands separators and a leading zero (1234.5 -> "1,234.50", 0 -> "0.00").
QString formatThousandsDot00(double value);

// The number in `text` exactly as QString::toDouble reads it (C locale, spaces around allowed);
// plain decimals such as "12" or "-3.50" are read directly, many times faster, as an import
// reads one in every row.
double parseNumber(QStringView text, bool* ok);

} // namespace zorvex
