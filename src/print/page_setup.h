#pragma once

#include <QPageLayout>
#include <QString>

class QPrinter;

namespace zorvex {

// Where a print job goes: a CUPS printer by name, or a PDF file.
struct PrintTarget {
    QString printerName; // empty with a pdfPath
    QString pdfPath;

    bool isPdf() const { return !pdfPath.isEmpty(); }
    static PrintTarget pdf(const QString& path) { return {QString(), path}; }
    static PrintTarget printer(const QString& name) { return {name, QString()}; }
};

// The custom paper of a form: the drawn page is `lengthTenths` wide and `heightTenths` high.
// Feed 0 (水平) is portrait paper length × height; feed 1 (垂直) is paper height × length turned
// landscape, so the page is the same either way and only the paper's path differs.
QPageLayout formPageLayout(int lengthTenths, int heightTenths, int feedDirection);

// Points `printer` at the target and, when `layout` is given, sets that paper exactly with zero
// margins, so (0, 0) is the paper's corner on a PDF and the printable corner on a printer.
// Throws Error ("不能正确设置打印机！") when a named printer is unknown or refuses the paper.
void preparePrinter(QPrinter& printer, const PrintTarget& target, const QPageLayout* layout);

} // namespace zorvex
