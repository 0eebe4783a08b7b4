#pragma once

#include "common/cli_command.h"

#include <QStringList>
#include <QTextStream>
#include <memory>
#include <vector>

namespace zorvex {

// Parses `zorvex [--appdir DIR] [--verbose] [COMMAND ARGS...]` and runs the chosen subcommand.
// A wrong command line is answered the same way for every command: one line on stderr,
// "zorvex COMMAND: " (or "zorvex: " when no command is named) and what is wrong, exit code 2.
class CommandLine {
public:
    CommandLine();
    ~CommandLine();

    void add(std::unique_ptr<Command> command);

    struct Parsed {
        QString appDir;       // from --appdir, empty when not given
        bool verbose = false; // --verbose: Qt's own warnings go to stderr too
        QStringList words;    // everything else
        QString usageError;   // set when the words cannot be parsed
    };
    static Parsed parse(const QStringList& arguments);

    // True when the words start the window: none at all, or only the path of an existing file
    // that names no command, which is what the desktop entry's `zorvex %f` passes when a file
    // is dropped on the launcher. The window opens no files, so such a path is ignored.
    bool opensWindow(const Parsed& parsed) const;
    // Every command, in the order of `zorvex --help`.
    std::vector<const Command*> commands() const;
    // Finds the command named by words[0]; nullptr when none.
    Command* find(const QString& name) const;
    // Runs words (after parse); returns the exit code.
    int run(const Parsed& parsed, QTextStream& out, QTextStream& err) const;
    QString help() const;

private:
    std::vector<std::unique_ptr<Command>> m_commands;
};

// The command line with every subcommand the program has.
std::unique_ptr<CommandLine> makeCommandLine();

} // namespace zorvex
