#include "support/test_support.h"

#include <QtGlobal>

namespace zorvex::test {

QString sharedDataDir()
{
    return qEnvironmentVariable("ZORVEX_SHARED_DATA");
}

CommandRun runCommand(Command& command, const AppDir& appDir, const QStringList& args)
{
    CommandRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = command.run(appDir, args, out, err);
    out.flush();
    err.flush();
    return run;
}

} // namespace zorvex::test
