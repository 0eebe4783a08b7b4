#pragma once

#include "designer/length.h"

namespace zorvex {

// A canvas position in px to printer dots: round((px / displayScale + offset / 10) × dots/mm),
// halves to even. `offsetTenths` is the whole-print offset in 0.1 mm; `extraMm` an added shift
// (postal digit k lies (k − 1) × spacing / 10 mm right of digit 1).
inline int canvasToDots(double px, CanvasScale canvas, int offsetTenths, double dotsPerMm, double extraMm = 0.0)
{
    return (Length::canvasPx(px, canvas) + Length::tenths(offsetTenths) + Length::mm(extraMm)).toDots(dotsPerMm);
}

// A canvas length in px to dots, without offset: round(px / displayScale × dots/mm).
inline int canvasLengthToDots(double px, CanvasScale canvas, double dotsPerMm)
{
    return Length::canvasPx(px, canvas).toDots(dotsPerMm);
}

} // namespace zorvex
