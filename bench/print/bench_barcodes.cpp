// Batch printing of thermal labels (100 × 150 mm) to PDF through `zorvex print --records all`:
// the same orders and template without codes, with a Code 128 of 物流单号 and a QR code of
// 订单编号 (as the built-in label has them), and with the QR code of the Chinese 地址 instead (a
// symbol about four times larger), and with one fixed QR code of the shop's page on every label.
// Each run is a child process; the figures are the median wall time of the runs, taken in turn.
//
//   bench_barcodes [--rows N] [--runs K] [--keep]        (default: 1000 labels, 3 runs)

#include "../bench_runs.h"
#include "bench_labels.h"

#include "barcode/barcode_sidecar.h"
#include "storage/databases.h"
#include "storage/transaction.h"
#include "storage/working_folder.h"
#include "template/template_params.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace zorvex;

namespace {

const QString Plain = QStringLiteral("热敏标签无码");
const QString Coded = QStringLiteral("热敏标签条码");
const QString AddressCoded = QStringLiteral("热敏标签地址码");
const QString ShopPageCoded = QStringLiteral("热敏标签店铺码");
const QStringList& Fields = bench::LabelFields;

void prepare(const AppDir& appDir, int labels)
{
    WorkingFolder(appDir).seed();
    Databases databases(appDir);
    databases.openOrderDatabase();
    QSqlDatabase db = databases.orderDatabase();
    for (const QString& column : {QStringLiteral("物流单号"), QStringLiteral("订单编号")})
        QSqlQuery(db).exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 char(30)").arg(WorkingFolder::DefaultOrderTable, column));
    {
        Transaction transaction(db);
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO %1 (%2, 物流单号, 订单编号) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                           .arg(WorkingFolder::DefaultOrderTable, Fields.join(u',')));
        for (int i = 1; i <= labels; ++i) {
            for (const QString& text : bench::labelTextsOf(i))
                insert.addBindValue(text);
            insert.addBindValue(bench::trackingNumberOf(i));
            insert.addBindValue(bench::orderNumberOf(i));
            insert.exec();
        }
        transaction.commit();
    }
    TemplateParams params;
    params.setFormLength(1000);
    params.setFormHeight(1500);
    params.setFeedDirection(1);
    params.setSxrCount(int(Fields.size()));
    for (int n = 0; n < int(Fields.size()); ++n) {
        params.setSxrField(n + 1, Fields[n]);
        params.setSxrPos(n + 1, SlotPos{20, 100 + 40 * n}); // canvas px at 3.78 px per mm
        params.setSxrFont(n + 1, FontSpec{QStringLiteral("宋体"), 11, 0, 0, 0});
    }
    for (const QString& name : {Plain, Coded, AddressCoded, ShopPageCoded})
        params.saveToFile(appDir.path(QStringLiteral("danju/") + name + QStringLiteral(".cs")));

    const BarcodeElement tracking = BarcodeElement::code128Of(QStringLiteral("物流单号"), bench::TrackingXMm, bench::TrackingYMm);
    BarcodeSidecar::write(BarcodeSidecar::path(appDir, Coded),
                          BarcodeSet{{tracking, BarcodeElement::qrOf(QStringLiteral("订单编号"), bench::QrXMm, bench::QrYMm, bench::QrSizeMm)}, {}});
    BarcodeSidecar::write(BarcodeSidecar::path(appDir, AddressCoded),
                          BarcodeSet{{tracking, BarcodeElement::qrOf(QStringLiteral("地址"), bench::QrXMm, bench::QrYMm, bench::QrSizeMm)}, {}});
    BarcodeElement shopPage = BarcodeElement::qrOf(QString(), bench::QrXMm, bench::QrYMm, bench::QrSizeMm);
    shopPage.text = QStringLiteral("https://shop.example.com/store/20260001");
    BarcodeSidecar::write(BarcodeSidecar::path(appDir, ShopPageCoded), BarcodeSet{{tracking, shopPage}, {}});
}

// Seconds for one `zorvex print` of every label, or a negative number when it failed.
double printAll(const QString& appDir, const QString& templateName, const QString& pdf)
{
    QElapsedTimer timer;
    timer.start();
    QProcess zorvex;
    zorvex.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    zorvex.start(ZORVEX_EXE, {"--appdir", appDir, "print", "--template", templateName, "--records", "all", "--pdf",
                              pdf, "--no-log"});
    if (!zorvex.waitForFinished(-1) || zorvex.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const bench::RunOptions options = bench::parseRunOptions(app.arguments().mid(1), {1000, 3, {}});
    QTemporaryDir dir;
    // --keep leaves the working folder for a profiler, and names it.
    if (app.arguments().contains(QStringLiteral("--keep"))) {
        dir.setAutoRemove(false);
        std::printf("working folder %s\n", qPrintable(dir.path()));
    }
    const AppDir appDir(dir.path());
    prepare(appDir, options.rows);

    const QStringList names = {Plain, Coded, AddressCoded, ShopPageCoded};
    std::vector<std::vector<double>> seconds(names.size());
    for (int run = 0; run < options.runs; ++run) {
        for (qsizetype t = 0; t < names.size(); ++t) {
            const double s = printAll(dir.path(), names[t], dir.filePath(QStringLiteral("%1.pdf").arg(t)));
            if (s < 0) {
                std::fprintf(stderr, "a print run failed\n");
                return 1;
            }
            seconds[t].push_back(s);
        }
    }
    const double plain = bench::median(seconds[0]);
    std::printf("%8s %6s  %-34s %9s %7s %9s\n", "labels", "runs", "on each label", "median s", "ratio", "PDF KB");
    const char* what[] = {"no codes", "Code 128 + QR of the order number", "Code 128 + QR of the address",
                          "Code 128 + QR of the shop page"};
    for (qsizetype t = 0; t < names.size(); ++t) {
        const double s = bench::median(seconds[t]);
        std::printf("%8d %6d  %-34s %9.2f %7.2f %9.0f\n", options.rows, options.runs, what[t], s, s / plain,
                    QFileInfo(dir.filePath(QStringLiteral("%1.pdf").arg(t))).size() / 1024.0);
    }
    return 0;
}
