#include "postal/postal_command.h"

#include "common/error.h"
#include "postal/postal_import.h"
#include "postal/postal_table.h"
#include "storage/data_module.h"
#include "storage/shop_access.h"

namespace zorvex {

QString PostalCommand::usage() const
{
    return QStringLiteral(
        "usage: zorvex postal import FILE.csv [--replace] [--appdir DIR]\n"
        "       zorvex postal lookup (--code P | --address TEXT) [--appdir DIR]\n"
        "import: fills the postal-code table from FILE.csv (header with 邮政编码, 省市, 县市), all rows or\n"
        "none; a table that has rows is refused unless --replace.\n"
        "lookup: prints the first row whose code starts with P, or the row the address finds, as\n"
        "code, 省市 and 县市 separated by tabs; nothing when no row is found.\n"
        "Exit code 0 done, 1 failed (nothing changed), 2 wrong usage.\n");
}

int PostalCommand::run(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString verb = args.value(0);
    if (verb == QLatin1String("import"))
        return runImport(appDir, args.mid(1), out, err);
    if (verb == QLatin1String("lookup"))
        return runLookup(appDir, args.mid(1), out, err);
    err << usage();
    return 2;
}

int PostalCommand::runImport(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) const
{
    QString file;
    bool replace = false;
    for (const QString& word : args) {
        if (word == QLatin1String("--replace")) {
            replace = true;
        } else if (word.startsWith(QLatin1String("--")) || !file.isEmpty()) {
            err << usage();
            return 2;
        } else {
            file = word;
        }
    }
    if (file.isEmpty()) {
        err << usage();
        return 2;
    }
    try {
        DataModule data(appDir);
        ShopAccess(data).open(ShopAccess::OwnData);
        PostalImport import(data);
        if (const int rows = replace ? 0 : import.storedRows(); rows > 0)
            throw Error(notEmptyMessage(rows));
        const PostalImport::Outcome outcome = import.run(file, replace, [&err](int done, int) {
            err << PostalImport::CounterText.arg(done) << '\n';
            err.flush();
            return true;
        });
        for (const QString& column : outcome.leftOutColumns)
            out << QStringLiteral("未导入的列：“%1”\n").arg(column);
        for (const QString& widened : outcome.widenedFields)
            out << QStringLiteral("字段已加宽：%1\n").arg(widened);
        out << PostalImport::DoneMessage.arg(outcome.imported) << '\n';
    } catch (const Error& e) {
        return failed(err, e.message());
    }
    return 0;
}

int PostalCommand::runLookup(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) const
{
    if (args.size() != 2 || (args[0] != QLatin1String("--code") && args[0] != QLatin1String("--address"))) {
        err << usage();
        return 2;
    }
    try {
        DataModule data(appDir);
        ShopAccess(data).open(ShopAccess::OwnData);
        const PostalTable table(data.databases().ownData(), data.databases().localDialect());
        const std::optional<PostalRow> row =
            args[0] == QLatin1String("--code") ? table.firstWithPrefix(args[1]) : table.firstForAddress(args[1]);
        if (row)
            out << row->code << '\t' << row->province << '\t' << row->county << '\n';
    } catch (const Error& e) {
        return failed(err, e.message());
    }
    return 0;
}

} // namespace zorvex
