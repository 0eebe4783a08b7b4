#pragma once

#include "barcode/barcode_binding.h"
#include "barcode/barcode_encode_ahead.h"
#include "print/page_setup.h"
#include "print/print_log.h"
#include "template/print_offsets.h"

#include <QDateTime>
#include <QPageLayout>
#include <functional>
#include <memory>

class QPrinter;

namespace zorvex {

class DataModule;
class FormModel;
class FormPrintJob;
class TemplateSession;

// Prints orders onto the open template: binds the current records, draws the form on a print
// job's page and gives the print-log row. The window's print commands and the command line
// share it, so both print the same page.
class FormPrinter {
public:
    FormPrinter(DataModule& data, TemplateSession& session, FormModel& form);

    // Binds the current order and sender records to the form (throws Error). For printing, a
    // record whose amount cannot be printed whole is refused with Error before anything is drawn;
    // for showing on the canvas it is bound all the same.
    enum class Purpose { Print, Show };
    // The template's barcodes are encoded for the record too; one that cannot print is left off
    // the form and named in barcodeProblems().
    void bindCurrent(Purpose purpose = Purpose::Print);
    // Starts encoding the barcodes of order row `row` on another thread, for a batch to bind that
    // row next while it draws the current one.
    void encodeAhead(int row);
    // The barcodes of the record bound last, as the renderer draws them.
    const QList<BoundBarcode>& barcodes() const { return m_barcodes; }
    // When the record bound last was bound: the date and time its form prints, and its log row's.
    const QDateTime& boundAt() const { return m_boundAt; }
    // One line per barcode of the record bound last that prints nothing, and why.
    QStringList barcodeProblems() const { return BarcodeBinding::problems(m_barcodes); }
    // Draws the bound form onto the job's current page.
    void render(FormPrintJob& job, PrintOffsets offsets) const;
    // The form's paper: 长度 × 高度 in the record's feed direction.
    QPageLayout formPaper() const;
    PrintLogRow logRow(const QDateTime& printedAt) const;

    // Supplies the printer for print current: a prepared printer, or null when the user cancelled.
    using PrinterSource = std::function<std::unique_ptr<QPrinter>(const QPageLayout* formPaper)>;
    // Print current: current records bound, the printer prepared (the form's
    // paper when autoSetPrinter is on), one page drawn, the job ended, then one log row when
    // `log` is given. Returns false when the printer source was cancelled (nothing printed or
    // logged); throws Error for the rest.
    bool printCurrent(PrintOffsets offsets, const PrinterSource& printerSource, PrintLogWriter* log);

private:
    DataModule& m_data;
    TemplateSession& m_session;
    FormModel& m_form;
    QList<BoundBarcode> m_barcodes;
    QDateTime m_boundAt;
    BarcodeEncodeAhead m_encodeAhead;
};

} // namespace zorvex
