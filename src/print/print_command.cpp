/*
 * Runs the command-line print: it parses and checks the options, opens a PrintingShop for the
 * template and table, then hands the range to a BatchPrinter whose printers always use the form's
 * own paper. The optional PrintLogWriter and the PrintTallies record the drawn forms. A received
 * stop signal cancels the batch from its progress callback, and the outcome decides what goes to
 * out and err and the exit code.
 */
#include "print/print_command.h"

#include "common/error.h"
#include "common/stop_signals.h"
#include "print/form_print_job.h"
#include "print/print_target_option.h"
#include "print/form_printer.h"
#include "print/batch_printer.h"
#include "print/print_tallies.h"
#include "print/printing_shop.h"

#include <QDate>

namespace zorvex {

namespace {

struct Options {
    QString templateName;
    QString table;
    BatchRequest request;
    PrintTarget target;
    bool log = true;
};

// Throws UsageError for a command line that cannot be run.
Options parseOptions(const QStringList& args)
{
    const CommandOptions::Parsed parsed = CommandOptions()
                                              .option(QStringLiteral("--template"), true)
                                              .option(QStringLiteral("--table"))
                                              .option(QStringLiteral("--records"), true)
                                              .option(QStringLiteral("--copies"))
                                              .option(QStringLiteral("--pdf"))
                                              .option(QStringLiteral("--printer"))
                                              .flag(QStringLiteral("--no-log"))
                                              .parse(args);
    Options o;
    o.templateName = parsed.value(QStringLiteral("--template"));
    o.table = parsed.value(QStringLiteral("--table"));
    o.log = !parsed.isSet(QStringLiteral("--no-log"));
    const QString records = parsed.value(QStringLiteral("--records"));
    // Only the exact word all selects every record; anything else must be N or N-M.
    if (records == u"all") {
        o.request.range = BatchRange::All;
    } else {
        // N or N-M, checked by the same range rules as the dialog's 从 and 到.
        const QStringList ends = records.split(u'-');
        o.request.range = BatchRange::Span;
        o.request.from = ends.first();
        o.request.to = ends.size() == 2 ? ends.last() : ends.first();
        // Each end must parse to at least 1, and there may be at most one hyphen. So 3-7 gives 3
        // to 7 and 5 gives 5 to 5. Inputs 0 and 3- throw because an empty or zero end reads as 0,
        // and 1-2-3 throws because it has three ends.
        bool ok = ends.size() <= 2;
        for (const QString& end : ends)
            ok = ok && end.toInt() >= 1;
        if (!ok)
            throw UsageError::badValue(QStringLiteral("--records"), records, QStringLiteral("all、N 或 N-M（记录号从 1 起）"));
    }
    // Without --copies the request keeps the copies value BatchRequest starts with.
    if (parsed.has(QStringLiteral("--copies"))) {
        const QString copies = parsed.value(QStringLiteral("--copies"));
        bool ok = false;
        o.request.copies = copies.toInt(&ok);
        if (!ok || o.request.copies < 1 || o.request.copies > 10000)
            throw UsageError::badValue(QStringLiteral("--copies"), copies, QStringLiteral("1 到 10000 的整数"));
    }
    o.target = printTargetOption(parsed);
    return o;
}

} // namespace

QString PrintCommand::usage() const
{
    return QStringLiteral(
        "usage: zorvex print --template NAME [--table T] --records all|N|N-M [--copies K]\n"
        "                    (--pdf OUT | --printer P) [--no-log]\n"
        "Prints orders (numbered from 1 in the table's order) onto the template in one job, on the\n"
        "form's own paper, each record's K copies together. A range end past the last record stops\n"
        "there. --table defaults to the first order table; --no-log writes no print-log rows.\n"
        "The forms drawn are added to the day's and the total counts in tj/.\n");
}

int PrintCommand::execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Called outside the try, so a UsageError from the options is not turned into failed() here
    // and leaves execute.
    const Options options = parseOptions(args);
    try {
        PrintingShop shop(appDir,
                          {QStringLiteral("print"), options.table, options.templateName, options.target,
                           ShopAccess::OrderTables | ShopAccess::OwnData
                               | (options.log ? ShopAccess::PrintLog : ShopAccess::Parts())},
                          err);
        DataModule& data = shop.data();
        TemplateSession& session = shop.session();
        const QString& table = shop.table();

        // Declared before the batch, so it is destroyed after it, and its destructor flushes any
        // rows still pending. It is null with --no-log, and the shop is then opened without
        // print-log access.
        std::unique_ptr<PrintLogWriter> log;
        if (options.log)
            log = std::make_unique<PrintLogWriter>(data.databases().printLog());
        BatchRequest request = options.request;
        request.offsets = session.record().offsets();
        const PrintTarget target = options.target;
        BatchPrinter batch(data, session, shop.form());
        const PrintTallies tallies(appDir);
        // SIGTERM or Ctrl+C ends the job as a stop does: the forms drawn print, and their log
        // rows and tallies are written.
        const StopSignals stopSignals;
        // The counts are ignored; the callback only turns a received signal into a cancel request
        // whenever the batch reports progress.
        batch.setProgress([&batch](int, int) {
            if (StopSignals::received() != 0)
                batch.requestCancel();
        });
        // Without a printer dialog the form's own paper is always used.
        const BatchOutcome outcome = batch.print(request,
                                                 [&](const QPageLayout*) {
                                                     // The layout passed in is ignored; each printer gets
                                                     // the form's paper from the form printer.
                                                     const QPageLayout paper = batch.formPrinter().formPaper();
                                                     return FormPrintJob::makePrinter(target, &paper);
                                                 },
                                                 log.get(), &tallies);
        // An empty plan that did not fail throws here, so the catch below reports it with the
        // table's record count.
        if (outcome.planned == 0 && outcome.status != BatchOutcome::Status::Failed)
            throw Error(QStringLiteral("table %1 has %2 records: nothing to print in that range")
                            .arg(table).arg(data.orders().recordCount()));
        // A job that printed nothing because it failed says only why.
        if (outcome.drawn > 0 || outcome.status != BatchOutcome::Status::Failed) {
            out << "printed " << outcome.drawn << " of " << outcome.planned << " forms from " << table << " on "
                << (target.isPdf() ? target.pdfPath : target.printerName) << "\n";
            const QDate today = QDate::currentDate();
            out << "today " << tallies.daily(today) << ", total " << tallies.total() << "\n";
        }
        if (!outcome.message.isEmpty())
            warn(err, outcome.message);
        // A failure returns 1 even after its summary was printed because some forms were drawn.
        if (outcome.status == BatchOutcome::Status::Failed)
            return 1;
        // Only a signal that actually cancelled the batch gives the shell convention 128 + signal,
        // e.g. 130 for SIGINT and 143 for SIGTERM. A batch that finished despite a late signal
        // returns 0.
        if (const int signal = StopSignals::received(); signal != 0 && outcome.status == BatchOutcome::Status::Cancelled) {
            err << "zorvex print: stopped by signal " << signal << "\n";
            return 128 + signal;
        }
    } catch (const Error& e) {
        return failed(err, e.message());
    }
    return 0;
}

} // namespace zorvex
