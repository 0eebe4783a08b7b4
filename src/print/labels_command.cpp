#include "print/labels_command.h"

#include "common/error.h"
#include "print/label_paper.h"
#include "print/form_print_job.h"
#include "print/label_printer.h"
#include "print/printing_shop.h"

#include <QDir>
#include <optional>

namespace zorvex {

namespace {

struct Options {
    QString templateName;
    QString table;
    PrintTarget target;
};

std::optional<Options> parseOptions(const QStringList& args, QString& problem)
{
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (i + 1 >= args.size()) {
            problem = word + QStringLiteral(" needs a value");
            return std::nullopt;
        }
        const QString value = args[++i];
        if (word == u"--template") {
            o.templateName = value;
        } else if (word == u"--table") {
            o.table = value;
        } else if (word == u"--pdf") {
            o.target = PrintTarget::pdf(QDir::current().absoluteFilePath(value));
        } else if (word == u"--printer") {
            o.target = PrintTarget::printer(value);
        } else {
            problem = QStringLiteral("unknown option ") + word;
            return std::nullopt;
        }
    }
    if (o.templateName.isEmpty() || (o.target.pdfPath.isEmpty() && o.target.printerName.isEmpty())) {
        problem = QStringLiteral("--template and one of --pdf or --printer are required");
        return std::nullopt;
    }
    return o;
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

int LabelsCommand::run(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString problem;
    const std::optional<Options> options = parseOptions(args, problem);
    if (!options) {
        err << "zorvex labels: " << problem << "\n" << usage();
        return 2;
    }
    try {
        PrintingShop shop(appDir, {QStringLiteral("labels"), options->table, options->templateName, options->target}, err);
        DataModule& data = shop.data();
        TemplateSession& session = shop.session();
        const QString& table = shop.table();

        const PaperSize paper = LabelPaperFiles(appDir).sheetInUse();
        LabelPrinter printer(data, session, shop.form());
        const LabelSheet sheet = printer.arrange(paper);
        if (sheet.pages() == 0)
            throw Error(QStringLiteral("table %1 has no records: no labels to print").arg(table));
        const QPageLayout layout = sheet.pageLayout();
        printer.printPages(FormPrintJob::makePrinter(options->target, &layout), sheet, 1, sheet.pages(),
                           session.record().offsets(), LabelSheet::DefaultPageNumberMm);
        out << "printed " << data.orders().recordCount() << " labels from " << table << " on " << sheet.pages()
            << " pages of " << sheet.columns() << " x " << sheet.rows() << " on "
            << (options->target.isPdf() ? options->target.pdfPath : options->target.printerName) << "\n";
        for (const QString& line : printer.barcodeProblems())
            err << "zorvex labels: " << line << "\n";
    } catch (const Error& e) {
        return failed(err, e.message());
    }
    return 0;
}

} // namespace zorvex
