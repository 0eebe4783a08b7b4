// Renders the thermal label template with its barcodes for people to look at:
//   zorvex_barcode_screenshots OUTDIR
// In a fresh temporary working folder with the built-in 100 × 150 mm label and three orders: the
// template page with the label's canvas (label-canvas.png), and the first order printed onto the
// label as a PDF page on its own paper (printed-label.pdf). Then the barcode dialog as
// "添加条码..." opens it (barcode-dialog-code128.png), turned into a QR code of a fixed text
// (barcode-dialog-qr.png), with the reason it refuses a code off the label
// (barcode-dialog-problem.png), and the label after that QR code was added (label-canvas-added.png).

#include "app/tools/screenshot_window.h"
#include "app/ui/main_window.h"
#include "common/error.h"
#include "common/font_substitutions.h"
#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "designer/ui/barcode_element_dialog.h"
#include "designer/ui/designer_controller.h"
#include "designer/ui/form_canvas_view.h"
#include "print/form_print_job.h"
#include "print/form_printer.h"
#include "storage/data_module.h"
#include "storage/working_folder.h"
#include "template/thermal_templates.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QDir>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

using namespace zorvex;

namespace {

void addOrders(const AppDir& appDir)
{
    Databases dbs(appDir);
    dbs.openOrderDatabase();
    QSqlQuery orders(dbs.orderDatabase());
    orders.exec(QStringLiteral("ALTER TABLE 淘宝订单 ADD COLUMN 物流单号 char(30)"));
    orders.exec(QStringLiteral("ALTER TABLE 淘宝订单 ADD COLUMN 订单编号 char(30)"));
    const QStringList rows = {"张伟|13800138000|浙江省杭州市西湖区文三路478号华星时代广场A座1201室|773012345678901234|TB3812345678901",
                              "王芳|13900139000|北京市朝阳区建国路88号|773012345678901235|TB3812345678902",
                              "李娜|13700137000|上海市浦东新区世纪大道100号|773012345678901236|TB3812345678903"};
    for (const QString& row : rows) {
        const QStringList parts = row.split(u'|');
        orders.prepare("INSERT INTO 淘宝订单 (联系人, 手机, 地址, 物流单号, 订单编号, 收) VALUES (?, ?, ?, ?, ?, '收')");
        for (const QString& part : parts)
            orders.addBindValue(part);
        orders.exec();
    }
    dbs.openOwnData();
    QSqlQuery sender(dbs.ownData());
    sender.exec("INSERT INTO 用户基本资料 VALUES ('好物小店', '好物小店', '浙江省义乌市福田街道', '322000', '0579-8500000', '13900000000', '2026-12-01')");
}

void grabWidget(QWidget& widget, const QString& path)
{
    QApplication::processEvents();
    widget.grab().save(path);
}

// The dialog of a new code in its states, then a QR code of a fixed text added below the slots.
void addQrCode(MainWindow& window, const QString& outDir)
{
    window.designer()->setOverlayDialogRunner([&](QDialog& dialog) {
        auto& codes = static_cast<BarcodeElementDialog&>(dialog);
        dialog.show();
        grabWidget(dialog, outDir + QStringLiteral("/barcode-dialog-code128.png"));
        codes.typeBox()->setCurrentIndex(1);
        codes.textChoice()->setChecked(true);
        codes.textEdit()->setText(QStringLiteral("https://shop.example/退货"));
        codes.sizeBox()->setValue(20);
        codes.xBox()->setValue(90);
        codes.accept(); // refused: it runs off the label
        grabWidget(dialog, outDir + QStringLiteral("/barcode-dialog-problem.png"));
        codes.xBox()->setValue(40);
        grabWidget(dialog, outDir + QStringLiteral("/barcode-dialog-qr.png"));
        codes.accept();
    });
    window.designer()->addBarcode(QPointF(40, 120));
    if (auto* canvas = window.findChild<FormCanvasView*>())
        grabWidget(*canvas->parentWidget(), outDir + QStringLiteral("/label-canvas-added.png"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    registerFontSubstitutions();
    if (argc < 2) {
        std::fprintf(stderr, "usage: zorvex_barcode_screenshots OUTDIR\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);

    QTemporaryDir tmp;
    const AppDir appDir(tmp.path());
    WorkingFolder(appDir).seed();
    ThermalTemplates::install(appDir);
    addOrders(appDir);
    GbkText::writeValue(appDir.path(QStringLiteral("set/moren_xinfeng")), ThermalTemplates::Names[0]);

    DataModule data(appDir);
    ScriptedPrompter prompter;
    const std::unique_ptr<MainWindow> started = screenshots::startWindow(data, prompter);
    MainWindow& window = *started;
    screenshots::grabPage(window, 0, outDir + QStringLiteral("/label-canvas.png"));
    // The whole label, which the window shows only in part.
    if (auto* canvas = window.findChild<FormCanvasView*>())
        canvas->parentWidget()->grab().save(outDir + QStringLiteral("/label-canvas-whole.png"));

    try {
        FormPrinter printer(data, window.templateSession(), window.designer()->model());
        const QPageLayout paper = printer.formPaper();
        printer.printCurrent(PrintOffsets{}, [&](const QPageLayout*) {
            return FormPrintJob::makePrinter(PrintTarget::pdf(outDir + QStringLiteral("/printed-label.pdf")), &paper);
        }, nullptr);
        for (const QString& problem : printer.barcodeProblems())
            std::fprintf(stderr, "barcode: %s\n", qPrintable(problem));
    } catch (const Error& e) {
        std::fprintf(stderr, "print: %s\n", qPrintable(e.message()));
        return 1;
    }
    addQrCode(window, outDir);
    std::printf("%s\n", qPrintable(QDir(outDir).absolutePath()));
    return 0;
}
