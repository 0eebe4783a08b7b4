#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace zorvex::test {

// Saves a picture of `widget` as `name` when ZORVEX_SCREENSHOT_DIR names a folder.
inline void saveScreenshot(QWidget& widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("ZORVEX_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget.grab().save(QDir(dir).filePath(name));
}

// Saves the whole screen (the window with the message box over it) as `name`, likewise; under
// Xvfb it shows what a user sees, on the offscreen platform only a blank picture.
inline void saveScreenGrab(const QString& name)
{
    const QString dir = qEnvironmentVariable("ZORVEX_SCREENSHOT_DIR");
    if (!dir.isEmpty() && QGuiApplication::primaryScreen())
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(dir).filePath(name));
}

} // namespace zorvex::test
