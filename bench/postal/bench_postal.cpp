// "根据邮政编码划分省市" over a large order table: Zorvex's command against the sqlite3 shell
// doing the same writes with one set-based UPDATE.
//
//   bench_postal POSTAL_CODES.csv [--orders N] [--runs R]
//
// The postal table is imported from the CSV file (the national table). The order table gets N
// orders (default 100,000) whose codes are taken in turn from the postal table, with one in
// ten changed in its last digits so prefixes of every length are tried. Zorvex's time covers
// the whole command as the menu runs it once the orders are open: reading every order through
// the orders dataset, the prefix lookups of 1 to 4 characters on the postal table (bound
// statements), the writes in one transaction, the commit and reopening the orders. The shell's
// covers starting it, attaching the postal database, picking the first row of each 4-character
// prefix and one UPDATE of every order (the 4-character prefix only, so it does less). Each run
// starts from 省市 and 县市 emptied; both times of a run are printed side by side, then medians.

#include "storage/address_lookup_settings.h"
#include "postal/order_postal_fill.h"
#include "postal/postal_import.h"
#include "storage/data_module.h"
#include "storage/transaction.h"
#include "storage/working_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace zorvex;

namespace {

[[noreturn]] void fail(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::exit(1);
}

void exec(QSqlQuery& query, const QString& sql)
{
    if (!query.exec(sql))
        fail(sql + QStringLiteral(": ") + query.lastError().text());
}

void fillOrders(DataModule& data, int count)
{
    QSqlQuery codes(data.databases().ownData());
    exec(codes, QStringLiteral("SELECT 邮政编码 FROM 邮政编码 ORDER BY rowid"));
    QStringList all;
    while (codes.next())
        all.append(codes.value(0).toString());
    const QSqlDatabase db = data.databases().orderDatabase();
    Transaction transaction(db);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO 淘宝订单 (联系人, 地址, 邮政编码) VALUES (?, ?, ?)"));
    for (int i = 0; i < count; ++i) {
        QString code = all[i % all.size()].left(6);
        if (i % 10 == 9)
            code = code.left(3) + QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
        insert.addBindValue(QStringLiteral("收件人%1").arg(i));
        insert.addBindValue(QStringLiteral("某省某市某区某路%1号").arg(i));
        insert.addBindValue(code);
        if (!insert.exec())
            fail(insert.lastError().text());
    }
    transaction.commit();
}

void clearCities(DataModule& data)
{
    QSqlQuery query(data.databases().orderDatabase());
    exec(query, QStringLiteral("UPDATE 淘宝订单 SET 省市 = NULL, 县市 = NULL"));
}

int filledOrders(DataModule& data)
{
    QSqlQuery query(data.databases().orderDatabase());
    exec(query, QStringLiteral("SELECT count(*) FROM 淘宝订单 WHERE 省市 IS NOT NULL"));
    return query.next() ? query.value(0).toInt() : -1;
}

double shellRun(const AppDir& appDir)
{
    const QString sql = QStringLiteral(
        "ATTACH '%1' AS p;"
        "CREATE TEMP TABLE firsts AS SELECT substr(邮政编码, 1, 4) AS k, 省市, 县市 FROM p.邮政编码 "
        "WHERE rowid IN (SELECT min(rowid) FROM p.邮政编码 GROUP BY substr(邮政编码, 1, 4));"
        "CREATE INDEX temp.firsts_k ON firsts (k);"
        "UPDATE 淘宝订单 SET (省市, 县市) = (SELECT 省市, 县市 FROM firsts WHERE k = substr(淘宝订单.邮政编码, 1, 4)) "
        "WHERE substr(邮政编码, 1, 4) IN (SELECT k FROM firsts);")
                            .arg(appDir.path(Databases::OwnDataDbPath));
    QElapsedTimer timer;
    timer.start();
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {appDir.path(Databases::OrderDbPath), sql});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        fail(QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(shell.readAllStandardError()));
    return timer.nsecsElapsed() / 1e9;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        fail(QStringLiteral("usage: bench_postal POSTAL_CODES.csv [--orders N] [--runs R]"));
    const QString csv = args[1];
    const int orders = args.contains("--orders") ? args.value(args.indexOf("--orders") + 1).toInt() : 100000;
    const int runs = args.contains("--runs") ? args.value(args.indexOf("--runs") + 1).toInt() : 3;

    QTemporaryDir dir;
    const AppDir appDir(dir.filePath(QStringLiteral("home")));
    QDir().mkpath(appDir.root());
    WorkingFolder(appDir).seed();
    DataModule data(appDir);
    data.connectOrderDatabase();
    data.connectOwnData();
    data.openPostal();
    const int postalRows = PostalImport(data).run(csv, false).imported;
    fillOrders(data, orders);
    std::printf("postal table %d rows, %d orders\n", postalRows, orders);

    const AddressLookupSettings settings;
    QList<double> ours, shell;
    for (int run = 1; run <= runs; ++run) {
        clearCities(data);
        data.openOrderTable(WorkingFolder::DefaultOrderTable);
        QElapsedTimer timer;
        timer.start();
        const OrderPostalFill::Outcome outcome = OrderPostalFill(data, settings).fillCitiesFromCodes(QStringLiteral("邮政编码"));
        ours.append(timer.nsecsElapsed() / 1e9);
        const int filled = filledOrders(data);

        data.orders().close();
        clearCities(data);
        shell.append(shellRun(appDir));
        const int shellFilled = filledOrders(data);
        std::printf("run %d: zorvex %.3f s (%d of %d orders written, %d filled)   sqlite3 UPDATE %.3f s (%d filled)\n",
                    run, ours.last(), outcome.changed, outcome.processed, filled, shell.last(), shellFilled);
    }
    std::printf("median of %d: zorvex %.3f s   sqlite3 UPDATE %.3f s   ratio %.1f\n", runs, median(ours), median(shell),
                median(ours) / median(shell));
    return 0;
}
