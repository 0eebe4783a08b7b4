/*
 * Implements the `postal` command-line verb. execute picks import or lookup from the first
 * argument and passes the rest on. Both paths open the shop's own data through ShopAccess and turn
 * an Error into the return of failed(err, ...); success returns 0. Import refuses a table that has
 * rows unless --replace, runs PostalImport with counter lines on `err`, then prints left-out
 * columns, widened fields and the count on `out`. Lookup builds a PostalTable on the own-data
 * database and prints at most one tab-separated row.
 */
#include "postal/postal_command.h"

#include "common/error.h"
#include "postal/postal_import.h"
#include "postal/postal_table.h"
#include "storage/data_module.h"
#include "storage/opened_shop.h"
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

int PostalCommand::execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err)
{
    // args.mid(1) drops the verb, so runImport and runLookup see only their own arguments and
    // options.
    if (CommandOptions::verb(args, {QStringLiteral("import"), QStringLiteral("lookup")}) == u"import")
        return runImport(appDir, args.mid(1), out, err);
    return runLookup(appDir, args.mid(1), out, err);
}

int PostalCommand::runImport(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) const
{
    const CommandOptions::Parsed parsed =
        CommandOptions().argument(QStringLiteral("FILE.csv")).flag(QStringLiteral("--replace")).parse(args);
    const QString file = parsed.argument(0);
    const bool replace = parsed.isSet(QStringLiteral("--replace"));
    try {
        const OpenedShop shop = ShopAccess::open(appDir, {ShopAccess::OwnData});
        DataModule& data = shop.data();
        PostalImport import(data);
        // With --replace the count is skipped (rows is 0). Without it the refusal comes before the
        // file is read, with a message that names --replace; run checks again inside its
        // transaction.
        if (const int rows = replace ? 0 : import.storedRows(); rows > 0)
            throw Error(notEmptyMessage(rows));
        // The callback always returns true, so a command-line import is never cancelled. The flush
        // makes each counter line appear while the import is still running.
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
    const CommandOptions::Parsed parsed =
        CommandOptions().option(QStringLiteral("--code")).option(QStringLiteral("--address")).parse(args);
    const bool byCode = parsed.has(QStringLiteral("--code"));
    // Both options given (true == true) or neither (false == false) is wrong usage. The throw sits
    // outside the try, so it reaches the caller instead of being reported through failed().
    if (byCode == parsed.has(QStringLiteral("--address")))
        throw UsageError(QStringLiteral("--code 和 --address 要给且只给一个"));
    try {
        const OpenedShop shop = ShopAccess::open(appDir, {ShopAccess::OwnData});
        DataModule& data = shop.data();
        const PostalTable table(data.databases().ownData(), data.databases().localDialect());
        const std::optional<PostalRow> row =
            byCode ? table.firstWithPrefix(parsed.value(QStringLiteral("--code")))
                   : table.firstForAddress(parsed.value(QStringLiteral("--address")));
        // When no row is found nothing is printed, and the exit code is still 0.
        if (row)
            out << row->code << '\t' << row->province << '\t' << row->county << '\n';
    } catch (const Error& e) {
        return failed(err, e.message());
    }
    return 0;
}

} // namespace zorvex
