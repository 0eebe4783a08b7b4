/*
 * Implements `zorvex tables`: one tab-separated line per table, giving the database label, table
 * name and row count. It opens the shop with order tables, own data and the print log. It then
 * counts rows in every order table, three fixed own-data tables and the print-log table, in that
 * order. rowCount throws Error on a failed query, and execute turns it into the command's failure.
 */
#include "app/cli/tables_command.h"

#include "common/error.h"
#include "storage/data_module.h"
#include "storage/opened_shop.h"
#include "storage/shop_access.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zorvex {

namespace {

// Quotes the table name in the given dialect; a failed query, or one with no row, throws an Error
// naming the database, the table and the driver's message.
qint64 rowCount(const QSqlDatabase& db, const Dialect& dialect, const QString& table)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM ") + dialect.quoteIdentifier(table)) || !query.next())
        throw Error(QStringLiteral("不能读取%1中的表 %2。（%3）").arg(databaseLabel(db), table, query.lastError().text().trimmed()));
    return query.value(0).toLongLong();
}

} // namespace

QString TablesCommand::usage() const
{
    return QStringLiteral("usage: zorvex tables [--appdir DIR]\n"
                          "Prints one line per table: database, table name and row count, tab-separated.\n");
}

int TablesCommand::execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err)
{
    CommandOptions().parse(args);
    try {
        const OpenedShop shop =
            ShopAccess::open(appDir, {ShopAccess::OrderTables | ShopAccess::OwnData | ShopAccess::PrintLog});
        DataModule& data = shop.data();
        const Databases& dbs = data.databases();
        // The lines are printed once every count is read: a failure prints one message, never half a list.
        QStringList lines;
        const auto add = [&](const char* database, const QSqlDatabase& db, const Dialect& dialect, const QString& table) {
            // The two strings fill %1 and %2, then the count fills %3, giving for example
            // "orders\t淘宝订单\t3".
            lines.append(QStringLiteral("%1\t%2\t%3").arg(QLatin1String(database), table).arg(rowCount(db, dialect, table)));
        };
        // In server mode the order tables are the server's.
        for (const QString& table : data.orderTables())
            add("orders", dbs.orderDatabase(), dbs.orderDialect(), table);
        // The own-data and log tables always use the local dialect, even when the order tables are
        // on a server.
        const Dialect& local = dbs.localDialect();
        for (const QString& table : {QStringLiteral("用户基本资料"), QStringLiteral("邮政编码"), QStringLiteral("序号")})
            add("own", dbs.ownData(), local, table);
        add("log", dbs.printLog(), local, QStringLiteral("打印记录"));
        for (const QString& line : std::as_const(lines))
            out << line << "\n";
    } catch (const Error& e) {
        return failed(err, e.message());
    }
    return 0;
}

} // namespace zorvex
