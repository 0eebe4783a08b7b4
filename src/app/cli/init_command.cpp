/*
 * Implements `zorvex init`: checks the arguments against an empty grammar, sets up the working
 * folder, and prints its root path only when setup succeeded.
 */
#include "app/cli/init_command.h"

#include "app/working_folder_setup.h"
#include "common/error.h"

namespace zorvex {

QString InitCommand::usage() const
{
    return QStringLiteral("usage: zorvex init [--appdir DIR]\n"
                          "Creates the working folder, its databases, tables and settings where missing.\n"
                          "Existing files are never changed. Prints the folder's path.\n");
}

int InitCommand::execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err)
{
    CommandOptions().parse(args);
    try {
        setUpWorkingFolder(appDir);
    } catch (const Error& e) {
        // An Error from setup becomes the command's failure message, and no path is printed.
        return failed(err, e.message());
    }
    out << appDir.root() << "\n";
    return 0;
}

} // namespace zorvex
