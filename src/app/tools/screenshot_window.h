#pragma once

// What the screenshot tools share: the main window started on a working folder, and a page of it
// saved as a PNG file.

#include "app/ui/main_window.h"
#include "common/prompter.h"
#include "storage/data_module.h"

#include <QApplication>
#include <QTabWidget>
#include <cstdio>
#include <memory>

namespace zorvex::screenshots {

// The window at 1366 × 768 without the start-up pauses and tip, its start-up sequence run and
// the messages it showed on stderr.
inline std::unique_ptr<MainWindow> startWindow(DataModule& data, ScriptedPrompter& prompter)
{
    MainWindow::Options options;
    options.showStartTip = false;
    auto window = std::make_unique<MainWindow>(data, prompter, options);
    window->resize(1366, 768);
    window->show();
    window->runStartupSequence();
    for (const QString& text : prompter.shown())
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return window;
}

inline void grabPage(MainWindow& window, int index, const QString& path)
{
    window.pages()->setCurrentIndex(index);
    QApplication::processEvents();
    // The first paint asks the grids for their rows; the second shows them.
    window.grab();
    QApplication::processEvents();
    window.grab().save(path);
}

} // namespace zorvex::screenshots
