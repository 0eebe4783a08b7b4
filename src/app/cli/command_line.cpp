/*
 * Owns the registered subcommands and turns raw arguments into a Parsed record, then into an exit
 * code. parse is static and knows only the global options --appdir and --verbose; everything else
 * becomes words, and the first word names the command. opensWindow and run both read that record.
 * The first decides the window path. The second prints help, reports usage errors with code 2, or
 * hands the remaining words to the command. Commands are kept in the order they were added, which
 * is both find's search order and the help listing's order.
 */
#include "app/cli/command_line.h"

#include "app/cli/init_command.h"
#include "app/cli/table_command.h"
#include "app/cli/tables_command.h"
#include "import/import_command.h"
#include "migrate/migrate_command.h"
#include "postal/postal_command.h"
#include "print/labels_command.h"
#include "print/print_command.h"
#include "search/search_command.h"
#include "template/template_command.h"

#include <QFileInfo>

namespace zorvex {

CommandLine::CommandLine() = default;
CommandLine::~CommandLine() = default;

void CommandLine::add(std::unique_ptr<Command> command)
{
    m_commands.push_back(std::move(command));
}

// Global options are taken anywhere, even after the command: "print --verbose x" gives words
// [print, x] and verbose true. A later --appdir replaces an earlier one.
CommandLine::Parsed CommandLine::parse(const QStringList& arguments)
{
    Parsed parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (word == QLatin1String("--appdir")) {
            // A trailing --appdir with no value stops parsing at once; the words already gathered
            // stay, so run can still name the command in its error prefix.
            if (i + 1 >= arguments.size()) {
                parsed.usageError = UsageError::missingValue(word).message();
                return parsed;
            }
            parsed.appDir = arguments[++i];
        } else if (word.startsWith(QLatin1String("--appdir="))) {
            // mid(9) drops the nine characters of "--appdir="; "--appdir=" alone leaves appDir
            // empty, the same as not giving it.
            parsed.appDir = word.mid(9);
        } else if (word == QLatin1String("--verbose")) {
            parsed.verbose = true;
        } else {
            parsed.words.append(word);
        }
    }
    return parsed;
}

bool CommandLine::opensWindow(const Parsed& parsed) const
{
    // A usage error never opens the window, so it reaches run and exits with code 2.
    if (!parsed.usageError.isEmpty())
        return false;
    if (parsed.words.isEmpty())
        return true;
    const QString& word = parsed.words.first();
    // "zorvex orders.csv" opens the window when that file exists; a command name, anything
    // starting with '-', a missing file or two words go to run.
    return parsed.words.size() == 1 && !find(word) && !word.startsWith(u'-') && QFileInfo(word).isFile();
}

std::vector<const Command*> CommandLine::commands() const
{
    std::vector<const Command*> list;
    for (const auto& command : m_commands)
        list.push_back(command.get());
    return list;
}

Command* CommandLine::find(const QString& name) const
{
    // Exact, case-sensitive match in insertion order; with duplicate names the first added wins.
    for (const auto& command : m_commands) {
        if (command->name() == name)
            return command.get();
    }
    return nullptr;
}

QString CommandLine::help() const
{
    QString text = QStringLiteral("usage: zorvex [--appdir DIR] [COMMAND [ARGS...]]\n"
                                  "Without a command, zorvex opens its window.\n\ncommands:\n");
    for (const auto& command : m_commands)
        text += QStringLiteral("  %1  %2\n").arg(command->name(), -10).arg(command->summary());
    text += QStringLiteral("\nEvery command takes --appdir DIR (else $ZORVEX_HOME), --verbose (Qt's own warnings\n"
                           "on stderr too) and --help. A wrong command line exits with code 2.\n");
    return text;
}

int CommandLine::run(const Parsed& parsed, QTextStream& out, QTextStream& err) const
{
    if (!parsed.usageError.isEmpty()) {
        // The prefix names the command only when the first word is a known command.
        const Command* named = parsed.words.isEmpty() ? nullptr : find(parsed.words.first());
        err << (named ? named->errorPrefix() : QStringLiteral("zorvex: ")) << parsed.usageError << '\n';
        return 2;
    }
    if (parsed.words.isEmpty() || parsed.words.first() == QLatin1String("--help")
        || parsed.words.first() == QLatin1String("-h")) {
        out << help();
        return 0;
    }
    Command* command = find(parsed.words.first());
    if (!command) {
        const QString& word = parsed.words.first();
        // An unknown word starting with '-' is reported as an option, any other as a command,
        // followed by a hint to list the commands.
        err << "zorvex: "
            << (word.startsWith(u'-') ? UsageError::unknownOption(word) : UsageError::unknownCommand(word)).message()
            << QStringLiteral("（zorvex --help 列出命令）") << '\n';
        return 2;
    }
    const QStringList args = parsed.words.mid(1);
    // --help or -h anywhere among a command's arguments prints its usage and runs nothing.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out << command->usage();
        return 0;
    }
    // An empty --appdir value is passed on unchanged for AppDir::locate to resolve.
    return command->run(AppDir::locate(parsed.appDir), args, out, err);
}

std::unique_ptr<CommandLine> makeCommandLine()
{
    // The order of these calls is the order of `zorvex --help` and of commands().
    auto commandLine = std::make_unique<CommandLine>();
    commandLine->add(std::make_unique<InitCommand>());
    commandLine->add(std::make_unique<TablesCommand>());
    commandLine->add(std::make_unique<TableCommand>());
    commandLine->add(std::make_unique<TemplateCommand>());
    commandLine->add(std::make_unique<PrintCommand>());
    commandLine->add(std::make_unique<LabelsCommand>());
    commandLine->add(std::make_unique<ImportCommand>());
    commandLine->add(std::make_unique<PostalCommand>());
    commandLine->add(std::make_unique<SearchCommand>());
    commandLine->add(std::make_unique<MigrateCommand>());
    return commandLine;
}

} // namespace zorvex
