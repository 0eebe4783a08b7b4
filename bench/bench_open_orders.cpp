// Opening a 1,600,000-row order table: Zorvex's orders dataset against the sqlite3 shell.
//
//   bench_open_orders [--rows N] [--db PATH] [--runs K]
//
// Builds the table once (or reuses PATH), then in fresh child processes times opening it on the
// orders dataset, reading the first 1000 rows and moving to the last record, with peak memory;
// and the sqlite3 shell doing count(*) plus the first 1000 rows. Prints medians and the ratio.

#include "bench_runs.h"
#include "storage/databases.h"
#include "storage/dataset.h"
#include "storage/order_tables.h"
#include "storage/sqlite_dialect.h"
#include "storage/working_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>

using namespace zorvex;

namespace {

const QString Table = WorkingFolder::DefaultOrderTable;

void createTable(const QString& path, int rows)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    QString create = QStringLiteral("create Table \"%1\" ").arg(Table) + WorkingFolder::defaultNewTableLines().join(u' ');
    // The recursive CTE counts i from 1 to rows, one inserted row per i. For i = 5, 邮政编码 is
    // printf('%06d', 100005) = "100005". 商函编号 is i padded to 7 digits, so with 1,600,000 rows the
    // last one is "1600000".
    const QString fill = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < %1) "
        "INSERT INTO \"%2\" (邮政编码, 地址, 公司名称, 联系人, 手机, 金额小写, 收, 省市, 县市, 登记日期, 登记时间, 商函编号) "
        "SELECT printf('%06d', 100000 + i % 800000), '北京市朝阳区建国路' || i || '号院' || (i % 17) || '号楼', "
        "'好物小店', '收件人' || (i % 9973), '138' || printf('%08d', i), (i % 1000) / 10.0, '收', '北京市', '朝阳区', "
        "'2026-12-12', '10:00:00', printf('%07d', i) FROM n").arg(rows).arg(Table);
    for (const QString& sql : {QStringLiteral("PRAGMA journal_mode=OFF"), QStringLiteral("PRAGMA synchronous=OFF"), create, fill}) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "create failed: %s\n", error);
            std::exit(1);
        }
    }
    sqlite3_close(db);
}

// Child: open, first 1000 rows, last record; prints "seconds peak_kb".
int measure(const QString& path)
{
    // The timer starts before the connection is opened, so the figure covers connecting, opening
    // the table, reading rows and moving to the end.
    QElapsedTimer timer;
    timer.start();
    QSqlDatabase db = Databases::openSqliteFile(QStringLiteral("bench"), path);
    Dataset orders(QStringLiteral("accessTable"));
    orders.setConnection(db, SqliteDialect::instance());
    openOrderTable(orders, Table);
    // checksum gathers the count, the sizes of the rows read and the last value, so each result is
    // used and printed.
    qint64 checksum = orders.recordCount();
    for (int row = 0; row < 1000; ++row)
        checksum += orders.rowValues(row).size();
    orders.last();
    checksum += orders.value(QStringLiteral("商函编号")).toString().size();
    const double seconds = timer.nsecsElapsed() / 1e9;
    // ru_maxrss is this child's own peak resident size, and on Linux it is in kilobytes. A fresh
    // process per run keeps one run's memory and caches out of the next.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.4f %ld %lld\n", seconds, usage.ru_maxrss, checksum);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // With "--measure PATH", the same executable acts as the timed child.
    if (args.size() == 2 && args[0] == QLatin1String("--measure"))
        return measure(args[1]);

    // The defaults are 1,600,000 rows, 5 runs and an empty path, which means a file in the
    // temporary folder.
    const bench::RunOptions options = bench::parseRunOptions(args, {1600000, 5, {}});
    const int rows = options.rows, runs = options.runs;
    QString path = options.db;
    // tmp must live until main returns, because the database file sits inside it.
    QTemporaryDir tmp;
    if (path.isEmpty())
        path = tmp.filePath(QStringLiteral("orders.db"));
    // An existing file is reused as it is, whatever --rows says.
    if (!QFile::exists(path)) {
        QElapsedTimer t;
        t.start();
        createTable(path, rows);
        std::printf("built %d rows in %.1f s (%s)\n", rows, t.elapsed() / 1000.0, qPrintable(path));
    }

    std::vector<double> ours, shell;
    long peakKb = 0;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.start(app.applicationFilePath(), {QStringLiteral("--measure"), path});
        child.waitForFinished(-1);
        const QStringList fields = QString::fromUtf8(child.readAllStandardOutput()).split(u' ');
        // Fewer than two fields means the child printed no usable result, so its standard error is
        // shown instead.
        if (fields.size() < 2) {
            std::fprintf(stderr, "measure failed: %s\n", child.readAllStandardError().constData());
            return 1;
        }
        ours.push_back(fields[0].toDouble());
        // Peak memory is reported as the largest over all runs, not as a median.
        peakKb = std::max(peakKb, fields[1].toLong());

        QElapsedTimer timer;
        timer.start();
        QProcess sqlite;
        // The shell's output is discarded, so terminal writing doesn't count. Its time covers the
        // whole process, start-up included.
        sqlite.setStandardOutputFile(QProcess::nullDevice());
        sqlite.start(QStringLiteral("sqlite3"),
                     {path, QStringLiteral("SELECT count(*) FROM \"%1\"; SELECT * FROM \"%1\" LIMIT 1000;").arg(Table)});
        sqlite.waitForFinished(-1);
        shell.push_back(timer.nsecsElapsed() / 1e9);
    }
    // The median takes the upper middle for an even count: sorted {1, 2, 3, 4} gives 3.
    const double a = bench::median(ours), b = bench::median(shell);
    std::printf("rows: %d, runs: %d (medians)\n", rows, runs);
    std::printf("zorvex open + first 1000 rows + last record: %.3f s, peak memory %.1f MB\n", a, peakKb / 1024.0);
    std::printf("sqlite3 shell count(*) + first 1000 rows:    %.3f s\n", b);
    std::printf("ratio zorvex / sqlite3: %.2f\n", a / b);
    return 0;
}
