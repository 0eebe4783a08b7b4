#pragma once

#include "common/cli_command.h"

#include <QStringList>
#include <QTextStream>
#include <memory>
#include <vector>

namespace zorvex {

// Parses `zorvex [--appdir DIR] [COMMAND ARGS...]` and runs the chosen subcommand.
class CommandLine {
public:
    CommandLine();
    ~CommandLine();

    void add(std::unique_ptr<Command> command);

    struct Parsed {
        QString appDir;       // from --appdir, empty when not given
        QStringList words;    // everything else
        QString usageError;   // set when the words cannot be parsed
    };
    static Parsed parse(const QStringList& arguments);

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
