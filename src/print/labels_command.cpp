/*
 * Runs the labels command from the command line. It parses the template, table and target options,
 * then opens a PrintingShop for the chosen template and table. The label sheet is arranged on the
 * paper in use, and every page is printed in one job. It then reports a summary line and warns
 * about each barcode problem. Errors raised while printing become a failure message on err instead
 * of an exception.
 */
#include "print/labels_command.h"

#include "common/error.h"
#include "print/label_paper.h"
#include "print/form_print_job.h"
#include "print/label_printer.h"
#include "print/print_target_option.h"
#include "print/printing_shop.h"


namespace zorvex {

namespace {

struct Options {
    QString templateName;
    QString table;
    PrintTarget target;
};

// Throws UsageError for a command line that cannot be run.
Options parseOptions(const QStringList& args)
{
    // printTargetOption turns the --pdf or --printer option into the one target that gets printed
    // to.
    const CommandOptions::Parsed parsed = CommandOptions()
                                              .option(QStringLiteral("--template"), true)
                                              .option(QStringLiteral("--table"))
                                              .option(QStringLiteral("--pdf"))
                                              .option(QStringLiteral("--printer"))
                                              .parse(args);
    return {parsed.value(QStringLiteral("--template")), parsed.value(QStringLiteral("--table")), printTargetOption(parsed)};
}

} // namespace

QString LabelsCommand::usage() const
{
    return QStringLiteral(
        "usage: zorvex labels --template NAME [--table T] (--pdf OUT | --printer P)\n"
        "Prints every order of the table as one label of the template, filling each column of a\n"
        "sheet top to bottom, on the label paper chosen in set/MorenPaper (A4 when none), all\n"
        "sheets in one job with their page numbers. --table defaults to the first order table.\n"
        "No print-log rows are written.\n");
}

int LabelsCommand::execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Parsing happens before the try, so a UsageError it raises is not handled by this function.
    const Options options = parseOptions(args);
    try {
        PrintingShop shop(appDir, {QStringLiteral("labels"), options.table, options.templateName, options.target}, err);
        DataModule& data = shop.data();
        TemplateSession& session = shop.session();
        const QString& table = shop.table();

        const PaperSize paper = LabelPaperFiles(appDir).sheetInUse();
        LabelPrinter printer(data, session, shop.form());
        const LabelSheet sheet = printer.arrange(paper);
        // An empty or closed table gives 0 pages, which becomes an error here instead of an empty
        // print job.
        if (sheet.pages() == 0)
            throw Error(QStringLiteral("table %1 has no records: no labels to print").arg(table));
        const QPageLayout layout = sheet.pageLayout();
        // The sheet's layout is handed to the printer so the paper size and the turn for feed 0
        // reach the job.
        printer.printPages(FormPrintJob::makePrinter(options.target, &layout), sheet, 1, sheet.pages(),
                           session.record().offsets(), LabelSheet::DefaultPageNumberMm);
        out << "printed " << data.orders().recordCount() << " labels from " << table << " on " << sheet.pages()
            << " pages of " << sheet.columns() << " x " << sheet.rows() << " on "
            << (options.target.isPdf() ? options.target.pdfPath : options.target.printerName) << "\n";
        // Warnings come after the summary because the problems are only known once every label has
        // been drawn.
        for (const QString& line : printer.barcodeProblems())
            warn(err, line);
    } catch (const Error& e) {
        return failed(err, e.message());
    }
    return 0;
}

} // namespace zorvex
