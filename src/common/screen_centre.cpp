/*
 * Turns a screen rectangle and a window size into a top-left corner, centred or two thirds across,
 * with half-to-even rounding; the primary-screen variants fall back to the origin when Qt reports
 * no screen.
 */
#include "common/screen_centre.h"

#include "common/rounding.h"

#include <QGuiApplication>
#include <QScreen>

namespace zorvex {

QPoint centredIn(const QRect& screen, const QSize& size)
{
    // Example: a 1920 px screen and a 1001 px window give 459.5, rounded to the even 460; a window
    // wider than the screen gives a negative offset.
    return {screen.x() + roundHalfEven((screen.width() - size.width()) / 2.0),
            screen.y() + roundHalfEven((screen.height() - size.height()) / 2.0)};
}

QPoint centredOnScreen(const QSize& size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? centredIn(screen->geometry(), size) : QPoint();
}

QPoint twoThirdsAcross(const QRect& screen, const QSize& size)
{
    return {screen.x() + roundHalfEven((screen.width() - size.width()) * 2.0 / 3.0), centredIn(screen, size).y()};
}

QPoint twoThirdsAcrossScreen(const QSize& size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? twoThirdsAcross(screen->geometry(), size) : QPoint();
}

} // namespace zorvex
