/*
 * Test helpers: fixture paths under the folder named by ZORVEX_SOURCE_DIR, and an in-process
 * Command run whose output and error streams are captured into strings.
 */
#include "support/test_support.h"

#include <QtGlobal>

namespace zorvex::test {

QString testDataDir()
{
    return qEnvironmentVariable("ZORVEX_SOURCE_DIR") + QStringLiteral("/tests/data");
}

QString postalTableCsv()
{
    return qEnvironmentVariable("ZORVEX_SOURCE_DIR") + QStringLiteral("/data/postal-codes.csv");
}

CommandRun runCommand(Command& command, const AppDir& appDir, const QStringList& args)
{
    CommandRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = command.run(appDir, args, out, err);
    // Flushing before returning moves any buffered text into run.out and run.err.
    out.flush();
    err.flush();
    return run;
}

} // namespace zorvex::test
