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

// Folder of the test fixtures kept in the project (the Access files under mdb/).
QString testDataDir();
// The national postal table that ships with the program, as the tests read it.
QString postalTableCsv();

} // namespace zorvex::test
