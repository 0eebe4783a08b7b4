#pragma once

#include "common/length.h"

#include <QString>

#include <optional>

namespace zorvex {

// The whole-print offsets (左边距, 上边距) in 0.1 mm: every printed position moves by them.
// They are typed as free text; parse() reads that text once, where it is typed, and from there
// on the value travels.
struct PrintOffsets {
    static const QString NotNumbersMessage; // 位置校正应该填写数字!

    int xTenths = 0;
    int yTenths = 0;

    Length x() const { return Length::tenths(xTenths); }
    Length y() const { return Length::tenths(yTenths); }

    // One box's text as a whole number of tenths (spaces around it allowed), or nothing.
    static std::optional<int> parseTenths(const QString& text);
    // Both texts as whole numbers, or nothing when either is not one.
    static std::optional<PrintOffsets> parse(const QString& x, const QString& y);
    friend bool operator==(const PrintOffsets&, const PrintOffsets&) = default;
};

} // namespace zorvex
