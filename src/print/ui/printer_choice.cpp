/*
 * Picks a QPrinter for a print job: either set up directly for the form's paper, or chosen by the
 * user in the print dialog.
 */
#include "print/ui/printer_choice.h"

#include "print/form_print_job.h"

#include <QPrintDialog>
#include <QPrinter>

namespace zorvex {

std::unique_ptr<QPrinter> choosePrinter(QWidget* parent, const QString& printerName, const QPageLayout* formPaper)
{
    // With both a paper and a printer name, no dialog is shown.
    if (formPaper && !printerName.isEmpty())
        return FormPrintJob::makePrinter(PrintTarget::printer(printerName), formPaper);
    // Otherwise the dialog starts from the named printer and the paper, when given. A cancel
    // returns null.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer->setPrinterName(printerName);
    if (formPaper)
        printer->setPageLayout(*formPaper);
    QPrintDialog dialog(printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

} // namespace zorvex
