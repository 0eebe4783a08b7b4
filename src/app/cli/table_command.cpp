/*
 * Implements `zorvex table create|drop NAME`. The verb picks the grammar, and drop also requires
 * --yes. It then opens the shop with its order tables and hands the name to TableFiles.
 */
#include "app/cli/table_command.h"

#include "common/error.h"
#include "storage/data_module.h"
#include "storage/opened_shop.h"
#include "storage/shop_access.h"
#include "storage/table_files.h"

namespace zorvex {

QString TableCommand::usage() const
{
    return QStringLiteral("usage: zorvex table create NAME [--appdir DIR]\n"
                          "       zorvex table drop NAME --yes [--appdir DIR]\n"
                          "create makes the order table NAME from set/newtable.txt; drop deletes it with all its\n"
                          "rows, and only with --yes. Both work on the order tables 'zorvex tables' lists.\n");
}

int TableCommand::execute(const AppDir& appDir, const QStringList& args, QTextStream&, QTextStream& err)
{
    // Any verb but create takes the drop path.
    const bool create = CommandOptions::verb(args, {QStringLiteral("create"), QStringLiteral("drop")}) == u"create";
    CommandOptions grammar;
    grammar.argument(QStringLiteral("NAME"));
    if (!create)
        grammar.flag(QStringLiteral("--yes"));
    // args.mid(1) skips the verb, so NAME is argument 0.
    const CommandOptions::Parsed parsed = grammar.parse(args.mid(1));
    // The refusal is thrown before any database is opened, and the Error catch below does not
    // cover it.
    if (!create && !parsed.isSet(QStringLiteral("--yes")))
        throw UsageError(QStringLiteral("drop 会删除表和其中的全部记录；确定要删除请加 --yes"));
    const QString table = parsed.argument(0);
    // Failures from opening the shop or from TableFiles become the command's one failure message.
    try {
        const OpenedShop shop = ShopAccess::open(appDir, {ShopAccess::OrderTables});
        TableFiles files(shop.data());
        if (create)
            files.create(table);
        else
            files.drop(table);
    } catch (const Error& e) {
        return failed(err, e.message());
    }
    return 0;
}

} // namespace zorvex
