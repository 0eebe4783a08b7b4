/*
 * Wraps a QPrinter and its painter as one job: begin checks a CUPS queue and remembers its newest
 * job, pages are drawn through the painter, and end reads the job's fate back from CUPS, throwing
 * Error when nothing was taken. PDF output skips the CUPS steps.
 */
#include "print/form_print_job.h"

#include "common/error.h"
#include "print/cups_queue.h"

#include <QDir>
#include <QFileInfo>

namespace zorvex {

FormPrintJob::FormPrintJob(std::unique_ptr<QPrinter> printer)
    : m_printer(std::move(printer))
{
}

FormPrintJob::~FormPrintJob()
{
    // Ends without the fate check, so forms already drawn still spool and the destructor throws
    // nothing.
    if (m_painter.isActive())
        m_painter.end();
}

std::unique_ptr<QPrinter> FormPrintJob::makePrinter(const PrintTarget& target, const QPageLayout* paper)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("Zorvex"));
    preparePrinter(*printer, target, paper);
    return printer;
}

bool FormPrintJob::goesToCups() const
{
    return m_printer->outputFormat() == QPrinter::NativeFormat;
}

void FormPrintJob::begin()
{
    if (goesToCups()) {
        // A queue that refuses jobs is named before a single form is drawn for it.
        if (const QString refusal = CupsQueue::refusal(m_printer->printerName()); !refusal.isEmpty())
            throw Error(refusal);
        // Read before the painter begins, so the job this painter spools is the one newer than it.
        m_jobBefore = CupsQueue::newestJobId(m_printer->printerName());
    }
    if (!m_painter.begin(m_printer.get())) {
        if (goesToCups())
            throw Error(QStringLiteral("不能开始打印：打印机 %1 没有响应。").arg(m_printer->printerName()));
        const QString path = m_printer->outputFileName();
        const QDir folder = QFileInfo(path).absoluteDir();
        // A missing folder gets its own message; any other failure names only the file.
        if (!folder.exists())
            throw Error(QStringLiteral("不能写入PDF文件 %1：文件夹 %2 不存在。").arg(path, folder.path()));
        throw Error(QStringLiteral("不能写入PDF文件 %1。").arg(path));
    }
    m_scale = DeviceScale::fromDpi(m_printer->logicalDpiX(), m_printer->logicalDpiY());
    // begin opens the first page, so the count starts at 1 and each newPage adds one.
    m_pages = 1;
}

void FormPrintJob::newPage()
{
    if (!m_printer->newPage())
        throw Error(QStringLiteral("打印机不能换页。"));
    ++m_pages;
}

void FormPrintJob::end()
{
    // Returns quietly when the job never began or was already ended or aborted.
    if (!m_painter.isActive())
        return;
    if (!m_painter.end())
        throw Error(QStringLiteral("打印任务没有正常结束。"));
    // QPainter::end() succeeds even when CUPS refused the job it was handed.
    if (goesToCups()) {
        if (const QString fate = CupsQueue::jobFate(m_printer->printerName(), m_jobBefore); !fate.isEmpty())
            throw Error(fate);
    }
}

void FormPrintJob::abort()
{
    if (m_painter.isActive()) {
        // The printer is aborted before the painter ends, so the spooled output is dropped instead
        // of handed over.
        m_printer->abort();
        m_painter.end();
    }
}

} // namespace zorvex
