#pragma once

#include <QString>
#include <QTextStream>

namespace zorvex::test {

// What a command run in-process printed and returned.
struct CommandResult {
    int code = 0;
    QString out;
    QString err;
};

// Runs `run(out, err)` (returning the exit code) with both streams captured.
template <class Run>
CommandResult captureCommand(Run&& run)
{
    CommandResult r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.code = run(out, err);
    out.flush();
    err.flush();
    return r;
}

} // namespace zorvex::test
