#include "print/print_command.h"

#include "common/error.h"
#include "common/prompter.h"
#include "designer/form_editor.h"
#include "print/form_print_job.h"
#include "print/form_printer.h"
#include "print/printers.h"
#include "storage/data_module.h"
#include "storage/server_mode.h"
#include "template/template_session.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace zorvex {

namespace {

struct Options {
    QString templateName;
    QString table;
    int record = 0;
    PrintTarget target;
    bool log = true;
};

std::optional<Options> parseOptions(const QStringList& args, QString& problem)
{
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        const auto next = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        std::optional<QString> value;
        if (word == u"--no-log") {
            o.log = false;
            continue;
        }
        if (!(value = next())) {
            problem = word + QStringLiteral(" needs a value");
            return std::nullopt;
        }
        if (word == u"--template") {
            o.templateName = *value;
        } else if (word == u"--table") {
            o.table = *value;
        } else if (word == u"--records") {
            bool ok = false;
            o.record = value->toInt(&ok);
            if (!ok || o.record < 1) {
                problem = QStringLiteral("--records takes a record number from 1");
                return std::nullopt;
            }
        } else if (word == u"--pdf") {
            o.target = PrintTarget::pdf(QDir::current().absoluteFilePath(*value));
        } else if (word == u"--printer") {
            o.target = PrintTarget::printer(*value);
        } else {
            problem = QStringLiteral("unknown option ") + word;
            return std::nullopt;
        }
    }
    if (o.templateName.isEmpty() || o.record == 0 || (o.target.pdfPath.isEmpty() && o.target.printerName.isEmpty())) {
        problem = QStringLiteral("--template, --records and one of --pdf or --printer are required");
        return std::nullopt;
    }
    return o;
}

} // namespace

QString PrintCommand::usage() const
{
    return QStringLiteral(
        "usage: zorvex print --template NAME [--table T] --records N (--pdf OUT | --printer P) [--no-log]\n"
        "Prints order N (from 1, in the table's order) onto the template, on the form's own paper.\n"
        "--table defaults to the first order table; --no-log writes no print-log row.\n");
}

int PrintCommand::run(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString problem;
    const std::optional<Options> options = parseOptions(args, problem);
    if (!options) {
        err << "zorvex print: " << problem << "\n" << usage();
        return 2;
    }
    try {
        if (!options->target.printerName.isEmpty() && !Printers::available().contains(options->target.printerName))
            throw Error(QStringLiteral("no printer named %1").arg(options->target.printerName));
        DataModule data(appDir);
        if (!data.connectOrderDatabase())
            throw Error(QStringLiteral("默认数据库文件不存在！"));
        if (const std::optional<QString> server = serverConnectionString(appDir))
            data.useOrderServer(*server);
        data.connectOwnData();
        data.openSenders();
        const QString table = options->table.isEmpty() ? data.orderTables().value(0) : options->table;
        if (!data.orderTables().contains(table))
            throw Error(QStringLiteral("no order table named %1").arg(table));
        data.openOrderTable(table);
        if (options->record > data.orders().recordCount())
            throw Error(QStringLiteral("table %1 has %2 records, no record %3")
                            .arg(table).arg(data.orders().recordCount()).arg(options->record));
        data.orders().moveToRow(options->record - 1);

        TemplateSession session(appDir);
        if (!QFile::exists(session.paramsPath(options->templateName)))
            throw Error(QStringLiteral("no template named %1").arg(options->templateName));
        if (const std::optional<QString> warning = session.open(options->templateName))
            err << "zorvex print: " << *warning << "\n";
        ScriptedPrompter prompter;
        FormEditor editor(session, prompter);
        editor.rebuild();

        std::unique_ptr<PrintLogWriter> log;
        if (options->log) {
            data.connectPrintLog();
            log = std::make_unique<PrintLogWriter>(data.databases().printLog());
        }
        FormPrinter printer(data, session, editor.model());
        const PrintTarget target = options->target;
        // Without a printer dialog the form's own paper is always used.
        printer.printCurrent(editor.offsetXText(), editor.offsetYText(),
                             [&](const QPageLayout*) {
                                 const QPageLayout paper = printer.formPaper();
                                 return FormPrintJob::makePrinter(target, &paper);
                             },
                             log.get());
        out << "printed 1 form: record " << options->record << " of " << table << " on "
            << (target.isPdf() ? target.pdfPath : target.printerName) << "\n";
    } catch (const Error& e) {
        err << "zorvex print: " << e.message() << "\n";
        return 1;
    }
    return 0;
}

} // namespace zorvex
