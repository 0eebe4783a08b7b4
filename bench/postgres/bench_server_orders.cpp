// A 1,000,000-row order table on the server: Zorvex's orders dataset against psql.
//
//   bash scripts/with-pg.sh build/bench/postgres/bench_server_orders [--rows N] [--runs K]
//
// Builds two order tables in a schema of its own on the server named by the PG* variables: the
// default one (no ID, no primary key: rows keyed by ctid) and one with an integer primary key
// ID (opened "order by id"). Then times, on a fresh connection each run, opening the table on
// the orders dataset up to its first 1000 rows shown, and jumping to the last row; and psql
// running the same queries (count(*) and the first 1000 rows; the last row), timed by psql
// itself (\timing) and as a whole process. Prints medians and the ratios.

#include "../bench_runs.h"
#include "storage/dataset.h"
#include "storage/order_tables.h"
#include "storage/postgres_dialect.h"
#include "storage/server_connection.h"
#include "storage/working_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zorvex;

namespace {

const QString Schema = QStringLiteral("zorvex_bench");

void run(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
        std::exit(1);
    }
}

// The default column list in the server's types: no number or memo, and char(n) would pad.
QString serverColumns()
{
    QString columns = WorkingFolder::defaultNewTableLines().join(u' ');
    columns.replace(QRegularExpression(QStringLiteral("\\bnumber\\b")), QStringLiteral("double precision"))
        .replace(QRegularExpression(QStringLiteral("\\bmemo\\b")), QStringLiteral("text"))
        .replace(QRegularExpression(QStringLiteral("\\bchar\\(")), QStringLiteral("varchar("));
    return columns;
}

void build(int rows)
{
    QSqlDatabase db = openServerConnection(QStringLiteral("bench-build"), QString());
    run(db, QStringLiteral("SET client_min_messages = warning"));
    run(db, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(Schema));
    run(db, QStringLiteral("CREATE SCHEMA %1").arg(Schema));
    run(db, QStringLiteral("SET search_path TO %1").arg(Schema));
    run(db, QStringLiteral("CREATE TABLE 淘宝订单 ") + serverColumns());
    QString withId = serverColumns();
    withId.insert(1, QStringLiteral("\"ID\" integer PRIMARY KEY, "));
    run(db, QStringLiteral("CREATE TABLE 编号订单 ") + withId);
    const QString fill = QStringLiteral(
        "INSERT INTO %1 (%2邮政编码, 地址, 公司名称, 联系人, 手机, 金额小写, 收, 省市, 县市, 登记日期, 登记时间, 商函编号) "
        "SELECT %3lpad((100000 + i % 800000)::text, 6, '0'), '北京市朝阳区建国路' || i || '号院' || (i % 17) || '号楼', "
        "'好物小店', '收件人' || (i % 9973), '138' || lpad(i::text, 8, '0'), (i % 1000) / 10.0, '收', '北京市', '朝阳区', "
        "'2026-12-12', '10:00:00', lpad(i::text, 7, '0') FROM generate_series(1, %4) i");
    run(db, fill.arg(QStringLiteral("淘宝订单"), QString(), QString()).arg(rows));
    // IDs stored in reverse, so "order by id" is not the physical order.
    run(db, fill.arg(QStringLiteral("编号订单"), QStringLiteral("\"ID\", "), QStringLiteral("%1 + 1 - i, ").arg(rows)).arg(rows));
    run(db, QStringLiteral("VACUUM ANALYZE 淘宝订单"));
    run(db, QStringLiteral("VACUUM ANALYZE 编号订单"));
    db.close();
}

struct Timing {
    double connect = 0;
    double open = 0; // open and the first 1000 rows read, after connecting
    double last = 0; // jump to the last row and read it
};

Timing measureZorvex(const QString& table, const QString& expectLast)
{
    QElapsedTimer timer;
    timer.start();
    Timing t;
    {
        QSqlDatabase db = openServerConnection(QStringLiteral("bench"), QStringLiteral("options='-c search_path=%1'").arg(Schema));
        Dataset orders(QStringLiteral("accessTable"));
        orders.setConnection(db, PostgresDialect::instance());
        t.connect = timer.nsecsElapsed() / 1e9;
        timer.restart();
        openOrderTable(orders, table);
        qint64 cells = 0;
        for (int row = 0; row < 1000; ++row)
            cells += orders.rowValues(row).size();
        t.open = timer.nsecsElapsed() / 1e9;
        timer.restart();
        orders.last();
        const QString last = orders.value(QStringLiteral("商函编号")).toString();
        t.last = timer.nsecsElapsed() / 1e9;
        if (last != expectLast || cells == 0) {
            std::fprintf(stderr, "%s: last row %s, expected %s\n", qPrintable(table), qPrintable(last), qPrintable(expectLast));
            std::exit(1);
        }
        orders.close();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return t;
}

// psql running `queries`; returns {sum of psql's own \timing, whole process}.
std::pair<double, double> measurePsql(const QStringList& queries)
{
    QStringList args = {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                        QStringLiteral("-c"), QStringLiteral("SET search_path TO ") + Schema,
                        QStringLiteral("-c"), QStringLiteral("\\timing on")};
    for (const QString& q : queries)
        args << QStringLiteral("-c") << q;
    QElapsedTimer timer;
    timer.start();
    QProcess psql;
    psql.start(QStringLiteral("psql"), args);
    psql.waitForFinished(-1);
    const double wall = timer.nsecsElapsed() / 1e9;
    // With -o the results go to /dev/null and the "Time:" lines to stdout.
    double own = 0;
    static const QRegularExpression time(QStringLiteral("Time: ([0-9.]+) ms"));
    auto it = time.globalMatch(QString::fromUtf8(psql.readAllStandardOutput()));
    int found = 0;
    while (it.hasNext()) {
        own += it.next().captured(1).toDouble() / 1000.0;
        ++found;
    }
    if (psql.exitCode() != 0 || found < queries.size()) {
        std::fprintf(stderr, "psql failed: %s\n", psql.readAllStandardError().constData());
        std::exit(1);
    }
    return {own, wall};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariable("ZORVEX_PG") != QLatin1String("1")) {
        std::fprintf(stderr, "no PostgreSQL server: run this through scripts/with-pg.sh\n");
        return 2;
    }
    int rows = 1000000;
    int runs = 5;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--rows")) rows = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs")) runs = args[i + 1].toInt();
    }
    QElapsedTimer built;
    built.start();
    build(rows);
    std::printf("built 2 tables of %d rows in %.1f s\n", rows, built.elapsed() / 1000.0);

    struct Case {
        QString table, order, expectLast;
    };
    const QList<Case> cases = {
        {QStringLiteral("淘宝订单"), QStringLiteral("ctid"), QString::number(rows).rightJustified(7, u'0')},
        {QStringLiteral("编号订单"), QStringLiteral("\"ID\""), QStringLiteral("0000001")},
    };
    for (const Case& c : cases) {
        std::vector<double> connect, open, last, psqlOpen, psqlLast, psqlOpenWall, psqlLastWall;
        for (int r = 0; r < runs; ++r) {
            const Timing t = measureZorvex(c.table, c.expectLast);
            connect.push_back(t.connect);
            open.push_back(t.open);
            last.push_back(t.last);
            const auto [ownOpen, wallOpen] = measurePsql({QStringLiteral("SELECT count(*) FROM ") + c.table,
                                                          QStringLiteral("SELECT * FROM %1 ORDER BY %2 LIMIT 1000").arg(c.table, c.order)});
            const auto [ownLast, wallLast] = measurePsql({QStringLiteral("SELECT * FROM %1 ORDER BY %2 DESC LIMIT 1").arg(c.table, c.order)});
            psqlOpen.push_back(ownOpen);
            psqlOpenWall.push_back(wallOpen);
            psqlLast.push_back(ownLast);
            psqlLastWall.push_back(wallLast);
        }
        std::printf("\n%s (%d rows, keyed by %s), medians of %d runs\n", qPrintable(c.table), rows, qPrintable(c.order), runs);
        // psql's \timing leaves out connecting; its process time includes connecting and starting.
        std::printf("  connecting:                  zorvex %.3f s\n", bench::median(connect));
        std::printf("  open, first 1000 rows shown: zorvex %.3f s | psql %.3f s (\\timing), %.3f s (process)"
                    " | ratio %.2f to \\timing, %.2f to the process (zorvex with connecting)\n",
                    bench::median(open), bench::median(psqlOpen), bench::median(psqlOpenWall), bench::median(open) / bench::median(psqlOpen),
                    (bench::median(open) + bench::median(connect)) / bench::median(psqlOpenWall));
        std::printf("  jump to the last row:        zorvex %.3f s | psql %.3f s (\\timing), %.3f s (process)"
                    " | ratio %.2f to \\timing, %.2f to the process\n",
                    bench::median(last), bench::median(psqlLast), bench::median(psqlLastWall), bench::median(last) / bench::median(psqlLast),
                    bench::median(last) / bench::median(psqlLastWall));
    }
    QSqlDatabase db = openServerConnection(QStringLiteral("bench-drop"), QString());
    run(db, QStringLiteral("SET client_min_messages = warning"));
    run(db, QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Schema));
    return 0;
}
