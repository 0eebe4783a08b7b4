#pragma once

#include "common/cli_command.h"

#include <QString>

namespace zorvex::test {

// A command-line command run in-process: its exit code and what it wrote.
struct CommandRun {
    int code = -1;
    QString out;
    QString err;
};
CommandRun runCommand(Command& command, const AppDir& appDir, const QStringList& args);

// Folder of the shared test data (postal codes, Access files), from ZORVEX_SHARED_DATA.
QString sharedDataDir();

} // namespace zorvex::test
