#pragma once

#include <QDir>
#include <QWidget>

namespace zorvex::test {

// Saves a picture of `widget` as `name` when ZORVEX_SCREENSHOT_DIR names a folder.
inline void saveScreenshot(QWidget& widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("ZORVEX_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget.grab().save(QDir(dir).filePath(name));
}

} // namespace zorvex::test
