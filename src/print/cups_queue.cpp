/*
 * Asks CUPS directly whether a queue takes jobs and what became of the job just handed to it. A
 * print job records the newest job id before drawing; after the painter ends, jobFate looks for a
 * newer job and reads its state.
 */
#include "print/cups_queue.h"

#include <cups/cups.h>

namespace zorvex::CupsQueue {

namespace {

QString lastErrorText()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// This user's jobs on the queue, newest last as CUPS numbers them; the callback sees each one.
template<typename Visit>
void forEachJob(const QString& printer, Visit visit)
{
    const QByteArray name = printer.toUtf8();
    cups_job_t* jobs = nullptr;
    // Passing 1 limits the list to this user's jobs, and CUPS_WHICHJOBS_ALL keeps finished ones,
    // so a job that already completed is still found.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 1, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        visit(jobs[i]);
    cupsFreeJobs(count, jobs);
}

} // namespace

QString refusal(const QString& printer)
{
    const QByteArray name = printer.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return QStringLiteral("打印机 %1 不存在或没有响应。").arg(printer);
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    // A queue that does not report the option is taken as accepting.
    const bool refuses = accepting && qstrcmp(accepting, "false") == 0;
    cupsFreeDests(1, dest);
    return refuses ? QStringLiteral("打印机 %1 不接受打印任务。").arg(printer) : QString();
}

int newestJobId(const QString& printer)
{
    int newest = 0;
    forEachJob(printer, [&](const cups_job_t& job) { newest = qMax(newest, job.id); });
    return newest;
}

QString jobFate(const QString& printer, int jobBefore)
{
    // Read first: the next CUPS request replaces it.
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        return QStringLiteral("打印机 %1 拒绝了打印任务：%2").arg(printer, lastErrorText());
    // id stays 0 when no job newer than jobBefore exists; of several newer jobs only the highest
    // id counts.
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    forEachJob(printer, [&](const cups_job_t& job) {
        if (job.id > jobBefore && job.id > id) {
            id = job.id;
            state = job.state;
        }
    });
    if (id == 0)
        return QStringLiteral("打印机 %1 没有收到打印任务。").arg(printer);
    if (state == IPP_JSTATE_ABORTED || state == IPP_JSTATE_CANCELED)
        return QStringLiteral("打印机 %1 的打印任务 %2 已被中止。").arg(printer).arg(id);
    // Pending, held, processing and completed jobs all count as taken.
    return QString();
}

} // namespace zorvex::CupsQueue
