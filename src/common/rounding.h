#pragma once

#include <cmath>

namespace zorvex {

// Real to integer with halves to the even neighbour (2.5 -> 2, 3.5 -> 4). Layouts are calibrated
// with this rounding; qRound (halves away from zero) would move some fields by one dot.
inline int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

} // namespace zorvex
