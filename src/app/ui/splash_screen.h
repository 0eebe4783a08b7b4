#pragma once

#include <QPixmap>

namespace zorvex {

// The start-up picture: 352 × 268 pixels, drawn by the program itself.
QPixmap splashPicture();

} // namespace zorvex
