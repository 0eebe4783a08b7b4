/*
 * Shared pieces of the command-line commands: messages prefixed line by line, and the run wrapper
 * that turns a UsageError into exit code 2.
 */
#include "common/cli_command.h"

namespace zorvex {

void writeCommandLines(QTextStream& err, const QString& command, const QString& message)
{
    const QString prefix = QStringLiteral("zorvex %1: ").arg(command);
    for (const QString& line : message.split(u'\n')) {
        // CR is removed so CR LF text leaves no stray characters; blank lines are dropped.
        const QString text = QString(line).remove(u'\r');
        if (!text.trimmed().isEmpty())
            err << prefix << text << '\n';
    }
}

int Command::run(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err)
{
    try {
        return execute(appDir, args, out, err);
    } catch (const UsageError& e) {
        err << errorPrefix() << e.message() << '\n';
        return 2;
    }
}

} // namespace zorvex
