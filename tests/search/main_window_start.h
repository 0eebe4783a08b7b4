#pragma once

#include "app/ui/main_window.h"
#include "common/prompter.h"
#include "storage/data_module.h"

#include <QtTest>
#include <memory>

namespace zorvex::test {

// Starts the main window over a fresh data module on `appDir` as the window tests need it: no
// start tip, the start-up sequence run without a message and the prompter cleared. The old
// window goes first.
inline void startMainWindow(const AppDir& appDir, ScriptedPrompter& prompter, std::unique_ptr<DataModule>& data,
                            std::unique_ptr<MainWindow>& window)
{
    window.reset();
    data = std::make_unique<DataModule>(appDir);
    MainWindow::Options options;
    options.showStartTip = false;
    window = std::make_unique<MainWindow>(*data, prompter, options);
    QCOMPARE(window->runStartupSequence(), QStringList());
    prompter.clear();
}

} // namespace zorvex::test
