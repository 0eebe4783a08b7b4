#pragma once

#include "common/app_dir.h"
#include "common/command_options.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace zorvex {

// Writes `message` on `err`, every line of it after "zorvex COMMAND: ", so a failure or warning
// of several lines names the command on each.
void writeCommandLines(QTextStream& err, const QString& command, const QString& message);

// One subcommand of the `zorvex` command line. It runs on the same logic libraries as the
// window; streams are passed in so tests run commands in-process.
// Exit codes: 0 done, 1 bad input or a failed operation, 2 wrong usage (one line on `err`).
class Command {
public:
    virtual ~Command() = default;
    // The words that select this command, e.g. "init" or "template".
    virtual QString name() const = 0;
    // One line for `zorvex --help`.
    virtual QString summary() const = 0;
    // Usage text for `zorvex NAME --help`.
    virtual QString usage() const = 0;
    // Commands that draw (fonts, pages) need a GUI application object, run headless if need be.
    virtual bool needsGui() const { return false; }
    // Runs the command on `args`, the words after its name with --appdir already taken out.
    // Every failure or warning line it writes on `err` starts with "zorvex NAME: " (progress
    // lines do not); a command line it cannot run is answered with one such line naming what is
    // wrong, and exit code 2.
    int run(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err);
    // "zorvex NAME: "
    QString errorPrefix() const { return QStringLiteral("zorvex %1: ").arg(name()); }

protected:
    // The command's own work; throws UsageError for a command line it cannot run.
    virtual int execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) = 0;

    // Writes "zorvex NAME: message" as one line on `err` (the message's own line breaks become
    // spaces) and returns the exit code of a failed operation, 1.
    int failed(QTextStream& err, QString message) const
    {
        message.replace(u'\r', u' ').replace(u'\n', u' ');
        err << errorPrefix() << message.trimmed() << '\n';
        return 1;
    }
    // A warning the command goes on after, each of its lines prefixed.
    void warn(QTextStream& err, const QString& message) const { writeCommandLines(err, name(), message); }
};

} // namespace zorvex
