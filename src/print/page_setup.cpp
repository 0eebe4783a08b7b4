/*
 * Turns a form's size in 0.1 mm into an exact custom Qt page layout, and points a QPrinter at a
 * PDF file or a named printer with that layout. preparePrinter throws before any output when the
 * printer is unknown or rejects the layout.
 */
#include "print/page_setup.h"

#include "common/error.h"
#include "common/length.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace zorvex {

QPageLayout formPageLayout(int lengthTenths, int heightTenths, int feedDirection)
{
    // Sizes below 1 tenth become 1 tenth (0.1 mm), so a zero or negative size still gives a valid
    // paper.
    const double length = Length::tenths(qMax(1, lengthTenths)).toMm();
    const double height = Length::tenths(qMax(1, heightTenths)).toMm();
    const QMarginsF none(0, 0, 0, 0);
    // Feed 1 swaps the paper's sides and turns it landscape: 2300 × 1270 tenths gives 127 × 230 mm
    // paper, drawn 230 wide and 127 high.
    if (feedDirection == 1) {
        const QPageSize paper(QSizeF(height, length), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        return QPageLayout(paper, QPageLayout::Landscape, none, QPageLayout::Millimeter);
    }
    const QPageSize paper(QSizeF(length, height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(paper, QPageLayout::Portrait, none, QPageLayout::Millimeter);
}

void preparePrinter(QPrinter& printer, const PrintTarget& target, const QPageLayout* layout)
{
    if (target.isPdf()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target.pdfPath);
    } else {
        if (!QPrinterInfo::availablePrinterNames().contains(target.printerName))
            throw Error(QStringLiteral("不能正确设置打印机！"));
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(target.printerName);
    }
    if (layout) {
        printer.setFullPage(true);
        if (!printer.setPageLayout(*layout))
            throw Error(QStringLiteral("不能正确设置打印机！"));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }
}

} // namespace zorvex
