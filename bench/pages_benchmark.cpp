// The orders grid on an order table of 1,600,000 rows: time to show the first page, to jump to
// the last row and to sort on a text field, with the peak memory of this process, against the
// sqlite3 shell running the same queries on the same file in the same run.
//   bench_pages [ROWS]

#include "pages/dataset_table_model.h"
#include "pages/statement_commands.h"
#include "common/prompter.h"
#include "storage/data_module.h"
#include "storage/working_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace zorvex;

namespace {

const QString Table = QStringLiteral("淘宝订单");
constexpr int VisibleRows = 30;

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs `sql` in the sqlite3 shell with its output discarded; returns milliseconds.
double shellMs(const QString& dbPath, const QString& sql)
{
    QProcess shell;
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sqlite3"), {dbPath});
    if (!shell.waitForStarted())
        qFatal("sqlite3 shell not found");
    shell.write(".output /dev/null\n");
    shell.write(sql.toUtf8());
    shell.write("\n.quit\n");
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e6;
}

// The value query the dataset runs for one page, with its keys written out for the shell.
QString pageSql(const Dataset& dataset, int firstRow)
{
    const Dialect& dialect = *dataset.dialect();
    QStringList columns, keys;
    for (const FieldInfo& f : dataset.fields())
        columns.append(dialect.quoteIdentifier(f.name));
    for (int row = firstRow; row < qMin(firstRow + Dataset::PageSize, dataset.recordCount()); ++row)
        keys.append(QString::number(dataset.keyAt(row)));
    return QStringLiteral("SELECT rowid,") + columns.join(u',') + QStringLiteral(" FROM ")
        + dialect.quoteIdentifier(dataset.statement().table()) + QStringLiteral(" WHERE rowid IN (")
        + keys.join(u',') + QStringLiteral(");");
}

QString keysSql(const Dataset& dataset)
{
    return dataset.dialect()->keysSql(dataset.statement(), dataset.fields(), QStringLiteral("rowid")) + u';';
}

// What a grid does to show rows first..first+VisibleRows: ask, let the page arrive, read again.
void showRows(DatasetTableModel& model, int first)
{
    for (int row = first; row < qMin(first + VisibleRows, model.rowCount()); ++row)
        model.data(model.index(row, 1));
    QCoreApplication::processEvents();
    for (int row = first; row < qMin(first + VisibleRows, model.rowCount()); ++row)
        model.data(model.index(row, 1));
}

void report(const char* what, double ours, double shell)
{
    std::printf("%-28s %9.1f ms   sqlite3 shell %9.1f ms   ratio %.2f\n", what, ours, shell, ours / shell);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 1600000;
    QTemporaryDir dir;
    const AppDir appDir(dir.path());
    WorkingFolder(appDir).seed();
    const QString dbPath = appDir.path(Databases::OrderDbPath);

    // Filled by the shell, so this process's memory holds only what the grid needs.
    QElapsedTimer fill;
    fill.start();
    shellMs(dbPath, QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO 淘宝订单 (邮政编码, 地址, 联系人, 手机, 金额小写, 收, 省市, 县市, 登记日期, 商函编号) "
        "SELECT printf('%06d', 100000 + i % 900000), '某省某市某区某路' || ((i * 7919) % 1000003) || '号', "
        "'客户' || i, '138' || printf('%08d', i), i % 1000 + 0.5, '收', '省' || (i % 31), '县' || (i % 2851), "
        "'2024-03-05', printf('%07d', i) FROM n;").arg(rows));
    const double vacuumShell = shellMs(dbPath, QStringLiteral("SELECT 1;"));
    std::printf("rows %d, filled by the shell in %.0f ms; shell start-up alone %.1f ms\n", rows,
                fill.nsecsElapsed() / 1e6, vacuumShell);
    const long baseline = peakKilobytes();

    DataModule data(appDir);
    data.connectOrderDatabase();
    Dataset& orders = data.orders();
    DatasetTableModel model(orders);
    ScriptedPrompter prompter;
    StatementCommands commands(data, prompter);

    QElapsedTimer timer;
    timer.start();
    data.openOrderTable(Table);
    showRows(model, 0);
    const double firstPage = timer.nsecsElapsed() / 1e6;
    const QString firstPageShell = keysSql(orders) + u'\n' + pageSql(orders, 0);

    timer.restart();
    orders.last();
    showRows(model, orders.currentRow() - VisibleRows + 1);
    const double lastRow = timer.nsecsElapsed() / 1e6;
    const QString lastRowShell = pageSql(orders, (orders.currentRow() / Dataset::PageSize) * Dataset::PageSize);

    timer.restart();
    commands.sort(PageKind::Orders, QStringLiteral("地址"), false);
    showRows(model, 0);
    const double sorted = timer.nsecsElapsed() / 1e6;
    const QString sortedShell = keysSql(orders) + u'\n' + pageSql(orders, 0);
    if (model.rowCount() != rows)
        qFatal("expected %d rows, the grid has %d", rows, model.rowCount());

    report("open and show first page", firstPage, shellMs(dbPath, firstPageShell));
    report("jump to last row", lastRow, shellMs(dbPath, lastRowShell));
    report("sort on 地址 and show", sorted, shellMs(dbPath, sortedShell));
    std::printf("peak memory %.1f MB (%.1f MB before opening the table)\n", peakKilobytes() / 1024.0,
                baseline / 1024.0);
    return 0;
}
