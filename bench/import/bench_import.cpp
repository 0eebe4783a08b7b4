// Importing a marketplace order report: Zorvex's import of a GBK file against the sqlite3 shell's
// .import of the same rows (UTF-8) into a table of the same columns.
//
//   bench_import [--rows N] [--keep]
//
// Zorvex's time covers what `zorvex import` does once the order table is open: reading and
// decoding the file as it goes, parsing, the pairing, appending every row through the orders
// dataset with the order-table rules, the commit and reopening the table. The shell's covers
// starting it, parsing and inserting. Prints both times and the ratio, and the time the
// import window takes to load the same file whole for its preview. Then the same file goes into
// a table with a 订单编号 field, so every order number is looked up: first into the empty table,
// then again when every order is there and all rows are skipped. --keep leaves the folder with
// both files for timing the whole commands, and names it.

#include "common/gbk_text_file.h"
#include "import/csv_folder.h"
#include "import/csv_stream.h"
#include "import/import_mapping.h"
#include "import/order_import.h"
#include "storage/data_module.h"
#include "storage/working_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace zorvex;

namespace {

const QStringList Columns = {"订单编号", "联系人", "邮政编码", "地址", "电话", "手机", "金额小写", "省市", "县市", "备注"};

QString csvText(int rows)
{
    QString text = Columns.join(u',') + QStringLiteral("\r\n");
    text.reserve(rows * 120);
    for (int i = 0; i < rows; ++i) {
        text += QStringLiteral("%1,收件人%2,%3,\"浙江省杭州市西湖区文三路%4号, %5室\",0571-%6,138%7,%8,浙江省,杭州市,\"请尽快发货，谢谢！\"\"包装好\"\"\"\r\n")
                    .arg(QString::number(202600000000LL + i))
                    .arg(i % 9973)
                    .arg(310000 + i % 1000, 6, 10, QLatin1Char('0'))
                    .arg(i % 500)
                    .arg(i % 2000)
                    .arg(i % 100000000, 7, 10, QLatin1Char('0'))
                    .arg(i % 8, 8, 10, QLatin1Char('0'))
                    .arg(QString::number((i % 10000) / 100.0, 'f', 2));
    }
    return text;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

double zorvexImport(const QString& file, const AppDir& appDir, int rows)
{
    DataModule data(appDir);
    data.connectOrderDatabase();
    data.openOrderTable(WorkingFolder::DefaultOrderTable);
    QElapsedTimer timer;
    timer.start();
    CsvStream stream(file);
    const ImportMapping mapping(data.orders().fieldNames(), stream.columns());
    const OrderImport::Outcome outcome = OrderImport(data).run(stream, mapping);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (outcome.imported != rows || data.orders().recordCount() != rows) {
        std::fprintf(stderr, "zorvex imported %d of %d rows\n", outcome.imported, rows);
        std::exit(1);
    }
    return seconds;
}

// An import with the already-imported check on; returns its time.
double checkedImport(const QString& file, DataModule& data, int imported, int skipped)
{
    QElapsedTimer timer;
    timer.start();
    CsvStream stream(file);
    const ImportMapping mapping(data.orders().fieldNames(), stream.columns());
    const OrderImport::Outcome outcome = OrderImport(data).run(stream, mapping);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!outcome.checkedOrderNumbers || outcome.imported != imported || outcome.skipped != skipped) {
        std::fprintf(stderr, "the checked import gave %d imported, %d skipped\n", outcome.imported, outcome.skipped);
        std::exit(1);
    }
    return seconds;
}

double previewLoad(const QString& folder, int rows)
{
    QElapsedTimer timer;
    timer.start();
    const CsvTable table = CsvFolder(folder).load(QStringLiteral("orders"));
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (table.rowCount() != rows) {
        std::fprintf(stderr, "the preview read %d of %d rows\n", table.rowCount(), rows);
        std::exit(1);
    }
    return seconds;
}

double shellImport(const QString& dir, const QString& utf8File, int rows)
{
    QStringList columns;
    for (const QString& c : Columns)
        columns.append(c == u"金额小写" ? c + QStringLiteral(" number") : c == u"备注" ? c + QStringLiteral(" memo") : c + QStringLiteral(" char(100)"));
    const QString db = dir + QStringLiteral("/shell.db");
    QProcess create;
    create.start(QStringLiteral("sqlite3"), {db, QStringLiteral("create table orders (") + columns.join(u',') + u')'});
    create.waitForFinished(-1);

    QElapsedTimer timer;
    timer.start();
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {db, QStringLiteral(".import --csv --skip 1 '%1' orders").arg(utf8File)});
    shell.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;

    QProcess count;
    count.start(QStringLiteral("sqlite3"), {db, QStringLiteral("select count(*) from orders")});
    count.waitForFinished(-1);
    if (shell.exitCode() != 0 || count.readAllStandardOutput().trimmed().toInt() != rows) {
        std::fprintf(stderr, "sqlite3 .import failed: %s\n", shell.readAllStandardError().constData());
        std::exit(1);
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int rows = 100000;
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--rows")); at >= 0)
        rows = args.value(at + 1).toInt();

    QTemporaryDir tmp;
    if (args.contains(QStringLiteral("--keep"))) {
        tmp.setAutoRemove(false);
        std::printf("working folder %s\n", qPrintable(tmp.path()));
    }
    const AppDir appDir(tmp.filePath(QStringLiteral("home")));
    QDir().mkpath(appDir.root());
    WorkingFolder(appDir).seed();
    const QString csvFolder = tmp.filePath(QStringLiteral("csv"));
    QDir().mkpath(csvFolder);
    const QString text = csvText(rows);
    writeFile(csvFolder + QStringLiteral("/orders.csv"), GbkText::encode(text));
    const QString utf8File = tmp.filePath(QStringLiteral("orders-utf8.csv"));
    writeFile(utf8File, text.toUtf8());

    const double ours = zorvexImport(csvFolder + QStringLiteral("/orders.csv"), appDir, rows);
    const double shell = shellImport(tmp.path(), utf8File, rows);
    const double preview = previewLoad(csvFolder, rows);
    const AppDir checkedDir(tmp.filePath(QStringLiteral("checked")));
    QDir().mkpath(checkedDir.root());
    WorkingFolder(checkedDir).seed();
    DataModule checkedData(checkedDir);
    checkedData.connectOrderDatabase();
    QSqlQuery(checkedData.databases().orderDatabase()).exec(QStringLiteral("ALTER TABLE 淘宝订单 ADD COLUMN 订单编号 char(30)"));
    checkedData.openOrderTable(WorkingFolder::DefaultOrderTable);
    const double intoEmpty = checkedImport(csvFolder + QStringLiteral("/orders.csv"), checkedData, rows, 0);
    const double allSkipped = checkedImport(csvFolder + QStringLiteral("/orders.csv"), checkedData, 0, rows);

    std::printf("rows                 %d\n", rows);
    std::printf("zorvex import (GBK)  %.3f s\n", ours);
    std::printf("sqlite3 .import      %.3f s\n", shell);
    std::printf("ratio                %.2f (target: at most 1.5x)\n", ours / shell);
    std::printf("window preview load  %.3f s (the whole file read for the import window)\n", preview);
    std::printf("with 订单编号 checked  %.3f s into the empty table, %.3f s with every row already there (skipped)\n",
                intoEmpty, allSkipped);
    return 0;
}
