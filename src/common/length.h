#pragma once

#include "common/rounding.h"

namespace zorvex {

// Canvas pixels per millimetre of the open template (`displayScale`: 2.0 or 3.78).
struct CanvasScale {
    static constexpr double PicturePxPerMm = 3.78; // 96 dpi: the scale printed font sizes are made for
    static constexpr double PlainPxPerMm = 2.0;
    double pxPerMm = PicturePxPerMm;
};

// Printer dots per millimetre, from the device's dots per inch with the factor 7.1/180 (not
// 1/25.4). Calibrated templates rely on it: a 600-dpi printer gets 23.667 dots per mm.
struct DeviceScale {
    double dotsPerMmX = 0.0;
    double dotsPerMmY = 0.0;

    static DeviceScale fromDpi(double dpiX, double dpiY) { return {dpiX / 180.0 * 7.1, dpiY / 180.0 * 7.1}; }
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
    // Whole printer dots along an axis of `dotsPerMm`, halves to the even neighbour.
    int toDots(double dotsPerMm) const { return roundHalfEven(m_mm * dotsPerMm); }

    friend constexpr Length operator+(Length a, Length b) { return Length(a.m_mm + b.m_mm); }
    friend constexpr Length operator*(double k, Length a) { return Length(k * a.m_mm); }
    constexpr auto operator<=>(const Length&) const = default;

private:
    explicit constexpr Length(double mm) : m_mm(mm) {}
    double m_mm = 0.0;
};

} // namespace zorvex
