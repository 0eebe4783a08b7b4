#include "app/cli/init_command.h"

#include "common/error.h"
#include "storage/working_folder.h"
#include "template/thermal_templates.h"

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
        WorkingFolder(appDir).seed();
        ThermalTemplates::install(appDir);
    } catch (const Error& e) {
        return failed(err, e.message());
    }
    out << appDir.root() << "\n";
    return 0;
}

} // namespace zorvex
