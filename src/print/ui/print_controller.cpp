/*
 * Connects the print actions, the automatic printer switch and dataset scrolling to printing of
 * the current order. Each scroll of the orders or senders dataset binds the current records to the
 * form for display. Printing checks the editor's offsets, then prints through a FormPrinter that
 * writes a print log and takes its printer from choosePrinter. Errors from either path reach the
 * user through showingError and the Prompter.
 */
#include "print/ui/print_controller.h"

#include "common/error.h"
#include "common/prompter.h"
#include "designer/form_editor.h"
#include "print/form_print_job.h"
#include "print/form_printer.h"
#include "print/printers.h"
#include "print/ui/printer_choice.h"
#include "storage/data_module.h"
#include "template/template_params.h"
#include "template/template_session.h"

#include <QAction>
#include <QPrinter>
#include <QWidget>

namespace zorvex {

PrintController::PrintController(DataModule& data, TemplateSession& session, FormEditor& editor, Prompter& prompter,
                                 QWidget* window, const Actions& actions)
    : QObject(window), m_data(data), m_session(session), m_editor(editor), m_prompter(prompter), m_window(window)
{
    // Both print actions share one slot. A null action is skipped.
    for (QAction* action : {actions.printCurrent, actions.printWaybill}) {
        if (!action)
            continue;
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, &PrintController::printCurrent);
    }
    if (actions.autoSetPrinter) {
        actions.autoSetPrinter->setEnabled(true);
        // Only the user's click changes the record; showing a template's flag does not.
        connect(actions.autoSetPrinter, &QAction::triggered, this,
                [this](bool on) { m_editor.setAutoSetPrinter(on); });
    }
    // Scrolling either dataset changes a current record, so the form is bound again.
    connect(&m_data.orders(), &Dataset::scrolled, this, &PrintController::bind);
    connect(&m_data.senders(), &Dataset::scrolled, this, &PrintController::bind);
}

void PrintController::bind()
{
    // A fresh FormPrinter is built on each call, so it works on the session and model as they are
    // at that moment.
    showingError(m_prompter, [&] { FormPrinter(m_data, m_session, m_editor.model()).bindCurrent(FormPrinter::Purpose::Show); });
}

void PrintController::printCurrent()
{
    const std::optional<PrintOffsets> offsets = m_editor.checkedOffsets();
    if (!offsets)
        return;
    showingError(m_prompter, [&] {
        FormPrinter printer(m_data, m_session, m_editor.model());
        PrintLogWriter log(m_data.databases().printLog());
        const bool printed = printer.printCurrent(
            *offsets,
            [this](const QPageLayout* formPaper) {
                // The callback gets the form's paper layout or null. With a paper and a default
                // printer name, the job is set up without a dialog.
                return choosePrinter(m_window, Printers::defaultPrinter(), formPaper);
            },
            &log);
        // The data module opens its print log again only after a form was printed, and only while
        // the print log database is open.
        if (printed && m_data.databases().printLog().isOpen())
            m_data.openPrintLog();
        // The form printed without the barcodes it could not encode; the user is told which.
        if (const QStringList problems = printer.barcodeProblems(); printed && !problems.isEmpty())
            m_prompter.message(problems.join(u'\n'));
    });
}

} // namespace zorvex
