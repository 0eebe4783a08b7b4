// A single-field search of a 1,000,000-row order table: Zorvex's search statement on the orders
// dataset against the sqlite3 shell running the same condition.
//
//   bench_search [--rows N] [--db PATH] [--runs K]
//
// Builds the table once (or reuses PATH), about 1% of its 地址 values holding 鼓楼. Then, in each
// run, a fresh child process times the search through the statement builder and the orders
// dataset (count and the first 1000 rows), and the sqlite3 shell runs the same condition with the
// same ESCAPE clause (count and the first 1000 rows). Prints medians and the ratio.

#include "search/search_statement.h"
#include "bench_runs.h"
#include "storage/databases.h"
#include "storage/dataset.h"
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

using namespace zorvex;

namespace {

const QString Table = WorkingFolder::DefaultOrderTable;
const QString Text = QStringLiteral("鼓楼");

void createTable(const QString& path, int rows)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const QString create = QStringLiteral("create Table \"%1\" ").arg(Table) + WorkingFolder::defaultNewTableLines().join(u' ');
    const QString fill = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < %1) "
        "INSERT INTO \"%2\" (邮政编码, 地址, 公司名称, 联系人, 手机, 金额小写, 收, 省市, 县市, 登记日期, 登记时间, 商函编号) "
        "SELECT printf('%06d', 100000 + i % 800000), "
        "CASE WHEN i % 100 = 0 THEN '南京市鼓楼区中山路' ELSE '北京市朝阳区建国路' END || i || '号院' || (i % 17) || '号楼', "
        "'好物小店', '收件人' || (i % 9973), '138' || printf('%08d', i), (i % 1000) / 10.0, '收', '江苏', '南京市', "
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

// Child: the search on the orders dataset, its count and first 1000 rows; prints "seconds count".
int measure(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    QSqlDatabase db = Databases::openSqliteFile(QStringLiteral("bench"), path);
    Dataset orders(QStringLiteral("accessTable"));
    orders.setConnection(db, SqliteDialect::instance());
    QStringList fields;
    for (const FieldInfo& field : SqliteDialect::instance().fields(db, Table))
        fields.append(field.name);
    orders.open(SearchStatement::build(SqliteDialect::instance(), PageKind::Orders, Table, fields, QStringLiteral("地址"),
                                       Text, SearchStatement::Origin::SearchBar));
    const int count = orders.recordCount();
    qint64 checksum = count;
    for (int row = 0; row < std::min(1000, count); ++row)
        checksum += orders.rowValues(row).size();
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%.4f %d %lld\n", seconds, count, checksum);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--measure"))
        return measure(args[1]);

    const bench::RunOptions options = bench::parseRunOptions(args, {1000000, 3, {}});
    const int rows = options.rows, runs = options.runs;
    QString path = options.db;
    QTemporaryDir tmp;
    if (path.isEmpty())
        path = tmp.filePath(QStringLiteral("orders.db"));
    if (!QFile::exists(path)) {
        QElapsedTimer t;
        t.start();
        createTable(path, rows);
        std::printf("built %d rows in %.1f s (%s)\n", rows, t.elapsed() / 1000.0, qPrintable(path));
    }

    // The condition as the dataset runs it, with the pattern written out as a literal.
    const QString where = QStringLiteral("\"地址\" LIKE '%%1%' ESCAPE '\\'").arg(Text);
    const QString shellSql = QStringLiteral("SELECT count(*) FROM \"%1\" WHERE %2; SELECT * FROM \"%1\" WHERE %2 LIMIT 1000;")
                                 .arg(Table, where);
    std::vector<double> ours, shell;
    int found = 0;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.start(app.applicationFilePath(), {QStringLiteral("--measure"), path});
        child.waitForFinished(-1);
        const QStringList fields = QString::fromUtf8(child.readAllStandardOutput()).split(u' ');
        if (fields.size() < 2) {
            std::fprintf(stderr, "measure failed: %s\n", child.readAllStandardError().constData());
            return 1;
        }
        ours.push_back(fields[0].toDouble());
        found = fields[1].toInt();

        QElapsedTimer timer;
        timer.start();
        QProcess sqlite;
        sqlite.setStandardOutputFile(QProcess::nullDevice());
        sqlite.start(QStringLiteral("sqlite3"), {path, shellSql});
        sqlite.waitForFinished(-1);
        shell.push_back(timer.nsecsElapsed() / 1e9);
        std::printf("run %d: zorvex %.3f s, sqlite3 %.3f s\n", run + 1, ours.back(), shell.back());
    }
    const double a = bench::median(ours), b = bench::median(shell);
    std::printf("rows: %d, found: %d, runs: %d (medians)\n", rows, found, runs);
    std::printf("zorvex search, count + first 1000 rows: %.3f s\n", a);
    std::printf("sqlite3 shell, count + first 1000 rows: %.3f s\n", b);
    std::printf("ratio zorvex / sqlite3: %.2f\n", a / b);
    return 0;
}
