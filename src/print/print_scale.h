#pragma once

#include "common/rounding.h"

namespace zorvex {

// Printer dots per millimetre, from the device's dots per inch with the factor 7.1/180 (not
// 1/25.4). Calibrated templates rely on it: a 600-dpi printer gets 23.667 dots per mm.
struct DeviceScale {
    double dotsPerMmX = 0.0;
    double dotsPerMmY = 0.0;

    static DeviceScale fromDpi(double dpiX, double dpiY) { return {dpiX / 180.0 * 7.1, dpiY / 180.0 * 7.1}; }
};

// Canvas pixels per millimetre of the open template (its displayScale).
struct CanvasScale {
    double pxPerMm = 3.78;
};

// A canvas position in px to printer dots: round((px / displayScale + offset / 10) × dots/mm),
// halves to even. `offsetTenths` is the whole-print offset in 0.1 mm; `extraMm` an added shift
// (postal digit k lies (k − 1) × spacing / 10 mm right of digit 1).
inline int canvasToDots(double px, CanvasScale canvas, int offsetTenths, double dotsPerMm, double extraMm = 0.0)
{
    return roundHalfEven((px / canvas.pxPerMm + offsetTenths / 10.0 + extraMm) * dotsPerMm);
}

// A canvas length in px to dots, without offset: round(px / displayScale × dots/mm).
inline int canvasLengthToDots(double px, CanvasScale canvas, double dotsPerMm)
{
    return roundHalfEven(px / canvas.pxPerMm * dotsPerMm);
}

} // namespace zorvex
