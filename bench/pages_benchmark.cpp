// The orders page on an order table of 1,600,000 rows against the sqlite3 shell doing the same
// work, each step in a fresh process on both sides, alternating, the median of the runs:
//   count + first 1000   open the table as the page does, count it and read its first 1000 rows
//   count + last 1000    open it, jump to the last row and read the last 1000 rows
//   sort on 地址          open it sorted on 地址, count it and read the first 1000 rows
// Each figure covers the whole process, start-up included.
//   bench_pages [--rows N] [--runs K]
// bench_pages --step first|last|sort DIR is one step of ours, run by the benchmark itself.

#include "bench_runs.h"
#include "storage/data_module.h"
#include "storage/order_tables.h"
#include "storage/working_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace zorvex;

namespace {

const QString Table = QStringLiteral("淘宝订单");
const QString SortField = QStringLiteral("地址");
constexpr int Rows = 1000;

// One step as the page does it; prints the rows read so the work cannot be skipped.
int runStep(const QString& step, const QString& dir)
{
    DataModule data{AppDir(dir)};
    data.connectOrderDatabase();
    Dataset& orders = data.orders();
    if (step == QLatin1String("sort")) {
        const FieldList fields = orders.dialect()->fields(orders.database(), Table);
        Statement sorted = orderTableStatement(*orders.dialect(), Table, fields);
        sorted.setOrder({OrderTerm{SortField, false}}, QStringLiteral("order by ") + SortField);
        orders.open(sorted);
    } else {
        data.openOrderTable(Table);
    }
    int first = 0;
    if (step == QLatin1String("last")) {
        orders.last();
        first = qMax(0, orders.recordCount() - Rows);
    }
    qsizetype characters = 0;
    for (int row = first; row < qMin(first + Rows, orders.recordCount()); ++row) {
        for (const QVariant& v : orders.rowValues(row))
            characters += v.toString().size();
    }
    std::printf("%d rows, %lld characters\n", orders.recordCount(), static_cast<long long>(characters));
    return 0;
}

// Runs `program` with `args` (and `input` on its standard input) to the end; returns milliseconds.
double processMs(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    if (!process.waitForStarted())
        qFatal("cannot start %s", qPrintable(program));
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s %s failed: %s", qPrintable(program), qPrintable(args.join(u' ')),
               process.readAllStandardError().constData());
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("--step"))
        return runStep(args[1], args[2]);

    const bench::RunOptions options = bench::parseRunOptions(args, {1600000, 5, {}});
    QTemporaryDir dir;
    const AppDir appDir(dir.path());
    WorkingFolder(appDir).seed();
    const QString dbPath = appDir.path(Databases::OrderDbPath);
    processMs(QStringLiteral("sqlite3"), {dbPath}, QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO 淘宝订单 (邮政编码, 地址, 联系人, 手机, 金额小写, 收, 省市, 县市, 登记日期, 商函编号) "
        "SELECT printf('%06d', 100000 + i % 900000), '某省某市某区某路' || ((i * 7919) % 1000003) || '号', "
        "'客户' || i, '138' || printf('%08d', i), i % 1000 + 0.5, '收', '省' || (i % 31), '县' || (i % 2851), "
        "'2024-03-05', printf('%07d', i) FROM n;").arg(options.rows).toUtf8());

    // The shell runs what the page needs: the count, then the rows in the page's order.
    QString order, lastOrder;
    {
        DataModule data(appDir);
        data.connectOrderDatabase();
        data.openOrderTable(Table);
        for (const OrderTerm& term : data.orders().statement().orderTerms()) {
            const QString by = order.isEmpty() ? QStringLiteral("order by ") : QStringLiteral(", ");
            order += by + term.field + (term.descending ? QStringLiteral(" DESC") : QString());
            lastOrder += by + term.field + (term.descending ? QString() : QStringLiteral(" DESC"));
        }
        if (lastOrder.isEmpty())
            lastOrder = QStringLiteral("order by rowid DESC");
    }
    const QString count = QStringLiteral("SELECT count(*) FROM 淘宝订单;\n");
    struct Step {
        const char* name;
        QString ours;
        QString shellSql;
    };
    const QList<Step> steps = {
        {"count + first 1000", QStringLiteral("first"),
         count + QStringLiteral("SELECT * FROM 淘宝订单 %1 LIMIT 1000;").arg(order)},
        {"count + last 1000", QStringLiteral("last"),
         count + QStringLiteral("SELECT * FROM 淘宝订单 %1 LIMIT 1000;").arg(lastOrder)},
        {"sort on 地址, first 1000", QStringLiteral("sort"),
         count + QStringLiteral("SELECT * FROM 淘宝订单 order by 地址 LIMIT 1000;")},
    };
    std::printf("rows %d, %d runs each, fresh processes, medians in ms\n", options.rows, options.runs);
    const QString self = QCoreApplication::applicationFilePath();
    for (const Step& step : steps) {
        std::vector<double> ours, shell;
        for (int run = 0; run < options.runs; ++run) {
            ours.push_back(processMs(self, {QStringLiteral("--step"), step.ours, dir.path()}));
            shell.push_back(processMs(QStringLiteral("sqlite3"), {dbPath}, step.shellSql.toUtf8()));
        }
        const double o = bench::median(ours), s = bench::median(shell);
        std::printf("%-26s zorvex %8.1f   sqlite3 shell %8.1f   ratio %.2f\n", step.name, o, s, o / s);
    }
    return 0;
}
