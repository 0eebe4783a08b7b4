#pragma once

#include "common/rounding.h"

namespace zorvex {

// Canvas pixels per millimetre of the open template (`displayScale`: 2.0 or 3.78).
struct CanvasScale {
    double pxPerMm = 3.78;
};

// A distance on the form. Millimetres inside; tenths of a millimetre (what the user types) and
// canvas pixels (what labels store) only at the edges, through the named constructors.
class Length {
public:
    static constexpr Length mm(double v) { return Length(v); }
    static constexpr Length tenths(double v) { return Length(v / 10.0); }
    static constexpr Length canvasPx(double px, CanvasScale s) { return Length(px / s.pxPerMm); }

    constexpr double toMm() const { return m_mm; }
    constexpr double toCanvasPx(CanvasScale s) const { return m_mm * s.pxPerMm; }
    // Whole canvas pixels, halves to the even neighbour.
    int toWholeCanvasPx(CanvasScale s) const { return roundHalfEven(toCanvasPx(s)); }

    friend constexpr Length operator+(Length a, Length b) { return Length(a.m_mm + b.m_mm); }
    friend constexpr Length operator*(double k, Length a) { return Length(k * a.m_mm); }
    constexpr auto operator<=>(const Length&) const = default;

private:
    explicit constexpr Length(double mm) : m_mm(mm) {}
    double m_mm = 0.0;
};

} // namespace zorvex
