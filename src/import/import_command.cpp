/*
 * The import command. It parses the command line, opens the shop's order table, and opens a
 * CsvStream, whose header drives MappingChoice. Then it either prints a dry run or runs
 * OrderImport over the stream, reports lines with extra cells and the outcome, and remembers the
 * pairing. parseArguments runs before the try block, so its exceptions reach the caller. Any Error
 * thrown later becomes a failed() exit code.
 */
#include "import/import_command.h"

#include "common/error.h"
#include "import/csv_stream.h"
#include "import/import_mapping.h"
#include "import/import_preview.h"
#include "import/mapping_choice.h"
#include "import/remembered_mappings.h"
#include "import/row_shaper.h"
#include "import/order_import.h"
#include "storage/data_module.h"
#include "storage/opened_shop.h"
#include "storage/shop_access.h"


namespace zorvex {

namespace {

// The usage text promises three rows.
constexpr int DryRunRows = 3;

struct Arguments {
    QString file;
    QString table;
    QString mapping;
    bool dryRun = false;
};

// Throws UsageError for a command line that cannot be run.
Arguments parseArguments(const QStringList& args)
{
    const CommandOptions::Parsed parsed = CommandOptions()
                                              .argument(QStringLiteral("FILE.csv"))
                                              .option(QStringLiteral("--table"))
                                              .option(QStringLiteral("--mapping"))
                                              .flag(QStringLiteral("--dry-run"))
                                              .parse(args);
    // Fields are in declaration order: file, table, mapping, dry run.
    Arguments arguments{parsed.argument(0), parsed.value(QStringLiteral("--table")), parsed.value(QStringLiteral("--mapping")),
                        parsed.isSet(QStringLiteral("--dry-run"))};
    // An explicitly empty --mapping is refused. An omitted one leaves the value empty for
    // MappingChoice.
    if (parsed.has(QStringLiteral("--mapping")) && arguments.mapping.isEmpty())
        throw UsageError::badValue(QStringLiteral("--mapping"), arguments.mapping, QStringLiteral("auto、remembered 或映射文件"));
    return arguments;
}

void printMappingNotes(const ImportMapping& mapping, QTextStream& out)
{
    for (int row = 0; row < mapping.rowCount(); ++row) {
        if (mapping.isGuessed(row)) {
            // A box holds a 1-based item number, hence item - 1: box "3" names items().at(2).
            const int item = mapping.box(row).toInt();
            out << QStringLiteral("按位置猜测：第%1列“%2” → %3 %4\n")
                       .arg(row + 1)
                       .arg(mapping.columnName(row))
                       .arg(item)
                       .arg(mapping.items().at(item - 1));
        }
    }
    for (qsizetype i = 0; i < mapping.leftOutColumns().size(); ++i)
        out << QStringLiteral("未导入的列：第%1列“%2”\n").arg(ImportMapping::MaxColumns + i + 1).arg(mapping.leftOutColumns()[i]);
    for (const QString& item : mapping.leftOutItems())
        out << QStringLiteral("不能导入的字段：“%1”（超过%2个项目）\n").arg(item).arg(ImportMapping::MaxItems);
}

// Prints the pairing and the first rows as they would be stored; writes nothing.
int printDryRun(const ImportMapping& mapping, CsvStream& csv, QTextStream& out)
{
    // The refusal becomes an Error, which execute reports as a failure.
    if (const std::optional<QString> refusal = mapping.refusal())
        throw Error(*refusal);
    const RowShaper shaper(mapping);
    for (const QString& line : ImportPreview::pairingLines(mapping, shaper))
        out << line << '\n';
    // Fewer rows are printed when the file ends first.
    for (int shown = 0; shown < DryRunRows; ++shown) {
        const CsvRecord* record = csv.next();
        if (!record)
            break;
        for (const QString& line : ImportPreview::rowLines(shaper, record->line, record->cells))
            out << line << '\n';
    }
    return 0;
}

// A committed import stays committed when its pairing cannot be kept; the user is told.
void rememberMapping(const AppDir& appDir, const ImportMapping& mapping, QTextStream& err)
{
    try {
        // A failure to remember is only written to err and not rethrown, so the committed import
        // still exits 0.
        RememberedMappings(appDir).remember(mapping);
    } catch (const Error& e) {
        writeCommandLines(err, QStringLiteral("import"), e.message());
    }
}

} // namespace

QString ImportCommand::usage() const
{
    return QStringLiteral(
        "usage: zorvex import FILE.csv [--table T] [--mapping auto|remembered|MAPFILE] [--dry-run] [--appdir DIR]\n"
        "Appends every row of FILE.csv to the order table T (default: the first order table); all rows\n"
        "or none. Columns are paired with fields by the pairing of the last import of the same header\n"
        "when there is one, else by name and known marketplace names (set/importnames.txt);\n"
        "--mapping auto ignores the last pairing, remembered requires it, MAPFILE holds one\n"
        "\"column=field\" a line. When the column 订单编号 is paired, orders already in the table are\n"
        "skipped. --dry-run prints the pairing and the first three rows as they would be stored and\n"
        "writes nothing. Exit code 0 done, 1 failed (nothing changed), 2 wrong usage.\n");
}

int ImportCommand::execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err)
{
    const Arguments arguments = parseArguments(args);
    try {
        const OpenedShop shop = ShopAccess::open(appDir, {ShopAccess::OrderTable, arguments.table});
        DataModule& data = shop.data();

        // The file is read as the rows go in, so a large one never sits in memory whole.
        CsvStream csv(arguments.file);
        const MappingChoice choice =
            MappingChoice::choose(appDir, data.orders().fieldNames(), csv.columns(), arguments.mapping);
        if (!choice.synonymsWarning.isEmpty())
            warn(err, choice.synonymsWarning);
        const ImportMapping& mapping = choice.mapping;
        // A dry run returns before the notes, the import and the remembering, so nothing is stored
        // and the pairing is not remembered.
        if (arguments.dryRun)
            return printDryRun(mapping, csv, out);
        if (choice.remembered)
            out << RememberedMappings::OfferText << '\n';
        printMappingNotes(mapping, out);
        out.flush();

        // The progress callback always returns true and ignores its second argument.
        const OrderImport::Outcome outcome = OrderImport(data).run(csv, mapping, [&err](int done, int) {
            err << OrderImport::CounterText.arg(done) << '\n';
            err.flush();
            return true;
        });
        // After the run the stream has been read as far as OrderImport went, so this lists the
        // extra-cell lines among those records.
        for (int line : csv.linesWithExtraCells())
            out << QStringLiteral("第%1行多出的单元格没有导入\n").arg(line);
        out << OrderImport::doneMessage(outcome) << '\n';
        // This is reached only when the import did not throw.
        rememberMapping(appDir, mapping, err);
    } catch (const Error& e) {
        return failed(err, e.message());
    }
    return 0;
}

} // namespace zorvex
