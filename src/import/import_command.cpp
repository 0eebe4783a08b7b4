#include "import/import_command.h"

#include "common/error.h"
#include "import/csv_stream.h"
#include "import/import_mapping.h"
#include "import/order_import.h"
#include "storage/data_module.h"
#include "storage/shop_access.h"


namespace zorvex {

namespace {

struct Arguments {
    QString file;
    QString table;
};

std::optional<Arguments> parseArguments(const QStringList& args)
{
    Arguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (word == QLatin1String("--table")) {
            if (i + 1 >= args.size())
                return std::nullopt;
            parsed.table = args[++i];
        } else if (word.startsWith(QLatin1String("--table="))) {
            parsed.table = word.mid(8);
        } else if (word.startsWith(QLatin1String("--")) || !parsed.file.isEmpty()) {
            return std::nullopt;
        } else {
            parsed.file = word;
        }
    }
    if (parsed.file.isEmpty())
        return std::nullopt;
    return parsed;
}

void printMappingNotes(const ImportMapping& mapping, QTextStream& out)
{
    for (int row = 0; row < mapping.rowCount(); ++row) {
        if (mapping.isGuessed(row)) {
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

} // namespace

QString ImportCommand::usage() const
{
    return QStringLiteral(
        "usage: zorvex import FILE.csv [--table T] [--appdir DIR]\n"
        "Appends every row of FILE.csv to the order table T (default: the first order table), pairing\n"
        "columns with fields by name; all rows or none. Exit code 0 done, 1 failed (nothing changed),\n"
        "2 wrong usage.\n");
}

int ImportCommand::run(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err)
{
    const std::optional<Arguments> arguments = parseArguments(args);
    if (!arguments) {
        err << usage();
        return 2;
    }
    try {
        DataModule data(appDir);
        ShopAccess shop(data);
        shop.open(ShopAccess::OrderTables);
        shop.openOrderTable(arguments->table);

        // The file is read as the rows go in, so a large one never sits in memory whole.
        CsvStream csv(arguments->file);
        const ImportMapping mapping(data.orders().fieldNames(), csv.columns());
        printMappingNotes(mapping, out);
        out.flush();

        const OrderImport::Outcome outcome = OrderImport(data).run(csv, mapping, [&err](int done, int) {
            err << OrderImport::CounterText.arg(done) << '\n';
            err.flush();
            return true;
        });
        for (int line : csv.linesWithExtraCells())
            out << QStringLiteral("第%1行多出的单元格没有导入\n").arg(line);
        out << OrderImport::DoneMessage.arg(outcome.imported) << '\n';
    } catch (const Error& e) {
        return failed(err, e.message());
    }
    return 0;
}

} // namespace zorvex
