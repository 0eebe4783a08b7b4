/*
 * Decides at start whether the process opens the main window or runs a subcommand, and builds the
 * one Qt application object that path needs. appMain turns argv into strings and parses them once
 * with CommandLine. runWindow takes the window path: it shows a splash, prepares the working
 * folder and data, then enters the event loop. runCommand takes the command path: it routes Qt's
 * messages, makes a GUI or core application as the command asks, and returns the command's exit
 * code.
 */
#include "app/app_main.h"

#include "app/cli/command_line.h"
#include "app/cli/qt_messages.h"
#include "app/qt_translations.h"
#include "app/ui/dialog_prompter.h"
#include "app/ui/main_window.h"
#include "app/ui/splash_screen.h"
#include "app/working_folder_setup.h"
#include "common/error.h"
#include "common/font_substitutions.h"
#include "storage/data_module.h"
#include "storage/working_folder.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QSplashScreen>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace zorvex {

namespace {

int runCommand(int argc, char** argv, const CommandLine& commandLine, const CommandLine::Parsed& parsed)
{
    // The command is found before the application exists, so its error prefix and its GUI need are
    // known in time; an absent or unknown word gives nullptr and the plain "zorvex: " prefix.
    Command* command = parsed.words.isEmpty() ? nullptr : commandLine.find(parsed.words.first());
    routeQtMessages(command ? command->errorPrefix() : QStringLiteral("zorvex: "), parsed.verbose);
    std::unique_ptr<QCoreApplication> app;
    if (command && command->needsGui()) {
        // With no display at all, a GUI application could not start; the offscreen platform lets
        // painting commands run headless, and a platform already chosen is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        registerFontSubstitutions();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = commandLine.run(parsed, out, err);
    out.flush();
    err.flush();
    return code;
}

// Waits `ms` milliseconds while still handling events, so the splash keeps painting; with 0 the
// loop quits on its first pass.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int runWindow(int argc, char** argv, const QString& appDirArgument)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvex"));
    installQtTranslations(app);
    registerFontSubstitutions();

    QSplashScreen splash(splashPicture(), Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash.show();
    // Paints the splash before the slow work that follows blocks the event loop.
    QApplication::processEvents();

    const AppDir appDir = AppDir::locate(appDirArgument);
    DataModule data(appDir);
    // Message boxes centre on the screen, as every dialog of the program does.
    DialogPrompter prompter(nullptr);
    // The folder is set up only when missing or empty, and a failure goes through showingError
    // with the same prompter the window uses.
    if (WorkingFolder(appDir).isMissingOrEmpty()) {
        showingError(prompter, [&] {
            setUpWorkingFolder(appDir);
        });
    }
    MainWindow::Options options;
    MainWindow window(data, prompter, options);
    // The splash stays about two seconds; setting ZORVEX_NO_SPLASH_PAUSE to any value skips the
    // wait.
    pause(qEnvironmentVariableIsSet("ZORVEX_NO_SPLASH_PAUSE") ? 0 : 2000);
    // Not finish(&window): it waits up to a second for a main window that is not shown yet.
    splash.close();
    window.showMaximized();
    return app.exec();
}

} // namespace

int appMain(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const auto commandLine = makeCommandLine();
    const CommandLine::Parsed parsed = CommandLine::parse(arguments);
    // A lone existing file path also opens the window, so its name is reported as ignored.
    if (commandLine->opensWindow(parsed)) {
        if (!parsed.words.isEmpty())
            std::fprintf(stderr, "zorvex: the window opens no files; %s is ignored\n",
                         qPrintable(parsed.words.first()));
        return runWindow(argc, argv, parsed.appDir);
    }
    return runCommand(argc, argv, *commandLine, parsed);
}

} // namespace zorvex
