#pragma once

#include "common/app_dir.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace zorvex {

// One subcommand of the `zorvex` command line. It runs on the same logic libraries as the
// window; streams are passed in so tests run commands in-process.
// Exit codes: 0 done, 1 bad input or a failed operation (one line on `err`), 2 wrong usage.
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
    // `args` are the words after the command name, with --appdir already taken out.
    virtual int run(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) = 0;

protected:
    // Writes "zorvex NAME: message" as one line on `err` (the message's own line breaks become
    // spaces) and returns the exit code of a failed operation, 1.
    int failed(QTextStream& err, QString message) const
    {
        message.replace(u'\r', u' ').replace(u'\n', u' ');
        err << "zorvex " << name() << ": " << message.trimmed() << '\n';
        return 1;
    }
};

} // namespace zorvex
