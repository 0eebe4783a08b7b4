#include "print/form_print_job.h"

#include "common/error.h"

namespace zorvex {

FormPrintJob::FormPrintJob(std::unique_ptr<QPrinter> printer)
    : m_printer(std::move(printer))
{
}

FormPrintJob::~FormPrintJob()
{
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

void FormPrintJob::begin()
{
    if (!m_painter.begin(m_printer.get()))
        throw Error(QStringLiteral("不能开始打印：打印机 %1 没有响应。")
                        .arg(m_printer->outputFormat() == QPrinter::PdfFormat ? m_printer->outputFileName()
                                                                              : m_printer->printerName()));
    m_scale = DeviceScale::fromDpi(m_printer->logicalDpiX(), m_printer->logicalDpiY());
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
    if (m_painter.isActive() && !m_painter.end())
        throw Error(QStringLiteral("打印任务没有正常结束。"));
}

void FormPrintJob::abort()
{
    if (m_painter.isActive()) {
        m_printer->abort();
        m_painter.end();
    }
}

} // namespace zorvex
