#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;

namespace zorvex {

// The top-left corner that centres a window of `size` in `screen` (a screen's geometry):
// left = x + (screen width − window width) / 2 rounded to the nearest pixel, halves to the even
// neighbour; top likewise.
QPoint centredIn(const QRect& screen, const QSize& size);

// The same on the primary screen; the origin when there is none.
QPoint centredOnScreen(const QSize& size);

// Two thirds of the way across `screen` and vertically centred, so the canvas on the left stays
// visible: left = x + (screen width − window width) × 2 / 3 rounded, top as when centred.
QPoint twoThirdsAcross(const QRect& screen, const QSize& size);
// The same on the primary screen; the origin when there is none.
QPoint twoThirdsAcrossScreen(const QSize& size);

} // namespace zorvex
