#pragma once

#include "common/length.h"

#include <QPoint>
#include <QSize>
#include <QString>

namespace zorvex {

// The canvas placement rules as pure functions. Every result is whole canvas px, rounded
// half to even.
namespace FormLayout {

constexpr double PictureScale = CanvasScale::PicturePxPerMm;
constexpr int BoxMarkWidth = 20;
constexpr int BoxMarkHeight = 22;
constexpr int BoxMarkDx = -4; // box mark i: digit i's left − 4
constexpr int BoxMarkDy = -3; // all box marks: first digit's top − 3
constexpr int PostDigits = 6;
constexpr int AmountCells = 9;

// How far from the origin a record's coordinate, size or spacing is shown. A damaged or hostile
// record may hold values near ±2^31; pulled into ±ShownLimit (far beyond any form), the sums
// with widths, spacings and offsets stay well within int. The record keeps its bytes: only a
// user's change writes an element's place back.
constexpr int ShownLimit = 1 << 20;
int shown(int stored);
QPoint shown(int storedX, int storedY);

// Canvas point size of a font printed at `printedSize`: round(size × displayScale / 3.78).
int canvasFontSize(int printedSize, CanvasScale scale);

// Distance of postal digit i + 1 from the first (i = 0..5): round(i × spacing / 10 × scale).
int postDigitOffset(int i, int spacingTenths, CanvasScale scale);

// Left of amount cell hknumber`m` (m = 9 is the leftmost, at `firstLeft`): the second cell sits
// round(spacing × scale / 10) right of the first, and every further cell as far again.
int amountCellLeft(int m, int firstLeft, int spacingTenths, CanvasScale scale);

// Where a slot label made from the record appears: a negative coordinate becomes 0, one beyond
// the canvas becomes the canvas size − 8.
QPoint keepOnCanvas(QPoint stored, QSize canvas);

// A check-box click's rescue: a left outside 0..W − 10 becomes round(W / 2), a top outside
// 0..H − 5 becomes round(H / 2 + 20); coordinates inside stay.
QPoint rescue(QPoint pos, QSize canvas);

// "当前位置（  x mm, y mm  ）" with x and y the position divided by displayScale as "##.00".
QString positionReadout(QPoint pos, CanvasScale scale);
// The readout of recipient second-line label n: its text's length in GBK bytes, then the place.
QString secondLineReadout(int n, const QString& text, QPoint pos, CanvasScale scale);

// Canvas size of a form of `lengthTenths` × `heightTenths`.
QSize canvasSize(int lengthTenths, int heightTenths, CanvasScale scale);

} // namespace FormLayout

} // namespace zorvex
