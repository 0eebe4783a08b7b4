// Renders the postal-code windows into PNG files for people to look at:
//   zorvex_postal_screenshots POSTAL_CODES.csv OUTDIR
// In a fresh temporary working folder: the postal page after importing the national table,
// the settings window "设置查询邮编字段", and the template page whose postal digits come from
// the current order's address (the order has no code of its own).

#include "app/tools/screenshot_window.h"
#include "app/ui/main_window.h"
#include "common/font_substitutions.h"
#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "storage/address_lookup_settings.h"
#include "postal/ui/address_lookup_dialog.h"
#include "postal/ui/postal_controller.h"
#include "storage/data_module.h"
#include "storage/working_folder.h"
#include "template/template_params.h"
#include "template/template_session.h"

#include <QApplication>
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
    const QStringList rows = {"张伟|广东省广州市天河区体育西路1号|", "王芳|北京市朝阳区建国路88号|100020",
                              "李娜|上海浦东新区世纪大道100号|", "刘强|黑龙江哈尔滨市道里区中央大街5号|"};
    for (const QString& row : rows) {
        const QStringList parts = row.split(u'|');
        orders.prepare("INSERT INTO 淘宝订单 (联系人, 地址, 邮政编码, 收) VALUES (?, ?, ?, '收')");
        orders.addBindValue(parts[0]);
        orders.addBindValue(parts[1]);
        orders.addBindValue(parts[2].isEmpty() ? QVariant() : QVariant(parts[2]));
        orders.exec();
    }
}

// A plain waybill: contact and address slots and the six recipient postal digits.
void writeTemplate(const AppDir& appDir)
{
    const QString name = QStringLiteral("京城快递");
    TemplateParams r;
    r.setFormLength(2300);
    r.setFormHeight(1270);
    const FontSpec song{QStringLiteral("宋体"), 12, 0, 0, 0};
    r.setSxrCount(2);
    r.setSxrField(1, QStringLiteral("联系人"));
    r.setSxrPos(1, {70, 80});
    r.setSxrFont(1, song);
    r.setSxrField(2, QStringLiteral("地址"));
    r.setSxrPos(2, {70, 130});
    r.setSxrFont(2, song);
    r.setSxrPost(PostGroup{90, 220, QStringLiteral("邮政编码"), FontSpec{QStringLiteral("黑体"), 16, 0, 0, 0}});
    r.setSxrPostSpacing(70);
    r.saveToFile(TemplateSession::paramsPath(appDir, name));
    GbkText::writeValue(appDir.path(QStringLiteral("set/moren_xinfeng")), name);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    registerFontSubstitutions();
    if (argc < 3) {
        std::fprintf(stderr, "usage: zorvex_postal_screenshots POSTAL_CODES.csv OUTDIR\n");
        return 2;
    }
    const QString csv = QString::fromLocal8Bit(argv[1]);
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);

    QTemporaryDir tmp;
    const AppDir appDir(tmp.path());
    WorkingFolder(appDir).seed();
    addOrders(appDir);
    writeTemplate(appDir);
    AddressLookupSettings{QStringLiteral("地址"), true}.save(appDir);

    DataModule data(appDir);
    ScriptedPrompter prompter;
    const std::unique_ptr<MainWindow> started = screenshots::startWindow(data, prompter);
    MainWindow& window = *started;
    window.postal()->importFile(csv);

    screenshots::grabPage(window, 4, outDir + QStringLiteral("/postal-page-imported.png"));
    // The first order has no code: its digits come from 广东省广州市天河区.
    window.pages()->setCurrentIndex(1);
    data.orders().first();
    screenshots::grabPage(window, 0, outDir + QStringLiteral("/digits-from-address.png"));

    AddressLookupDialog dialog(window.postal()->settings(), data.orders().fieldNames(), appDir, prompter, &window);
    dialog.show();
    QApplication::processEvents();
    dialog.grab().save(outDir + QStringLiteral("/postal-settings-window.png"));
    return 0;
}
