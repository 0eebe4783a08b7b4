#pragma once

#include <QString>

namespace zorvex {

// What CUPS itself says about a queue and the jobs handed to it. Qt's print engine hands the
// spooled job to CUPS when the painter ends and reports success whatever CUPS answered, so a
// job's fate is read here instead.
namespace CupsQueue {

// Why `printer` would refuse a job now (the queue does not exist or is not accepting jobs), as
// a sentence naming the printer; empty when it takes jobs.
QString refusal(const QString& printer);

// The id of this user's newest job on `printer`, 0 when there is none.
int newestJobId(const QString& printer);

// Call right after the job was handed to CUPS (the painter ended), before any other CUPS call:
// empty when CUPS took a job newer than `jobBefore` that is not aborted or cancelled, else why
// the job was not taken, naming the printer.
QString jobFate(const QString& printer, int jobBefore);

} // namespace CupsQueue

} // namespace zorvex
