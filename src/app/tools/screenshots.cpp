// Renders the main window's pages and dialogs into PNG files for people to look at:
//   zorvex_screenshots OUTDIR
// It works in a fresh temporary working folder filled with a few sample orders.

#include "app/qt_translations.h"
#include "app/ui/dialog_prompter.h"
#include "app/ui/main_window.h"
#include "common/error.h"
#include "form/form_builder.h"
#include "designer/form_editor.h"
#include "form/icon_picture.h"
#include "form/note_files.h"
#include "print/form_print_job.h"
#include "print/form_printer.h"
#include "app/ui/start_tip_dialog.h"
#include "common/gbk_text_file.h"
#include "import/ui/import_window.h"
#include "common/font_substitutions.h"
#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "designer/ui/content_slot_dialog.h"
#include "designer/ui/designer_controller.h"
#include "template/template_params.h"
#include "template/template_session.h"
#include "search/ui/search_bar.h"
#include "search/ui/search_dialog.h"
#include "search/ui/search_wait_window.h"
#include "search/ui/yes_no_prompt.h"
#include "pages/ui/field_order_dialog.h"
#include "pages/ui/table_files_dialog.h"
#include "print/ui/batch_print_dialog.h"
#include "print/ui/capital_count_dialog.h"
#include "print/ui/paper_dialog.h"
#include "print/ui/print_log_settings_dialog.h"
#include "print/ui/wrap_dialog.h"
#include "print/wrap_settings.h"
#include "designer/ui/font_color_dialog.h"
#include "storage/data_module.h"
#include "storage/table_files.h"
#include "storage/working_folder.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QApplication>
#include <QPainter>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace zorvex;

namespace {

// Opens the sample folder's order, own-data and print-log databases and fills them: 40 orders,
// three sender rows, ten postal-code rows and 12 print-log rows, so each page's grid has rows to
// show. Names and cities repeat with the row index: order i gets names[i % 8] and cities[i % 6],
// so order 9 gets 王芳 and 上海市浦东新区世纪大道100号.
void fillSamples(const AppDir& appDir)
{
    // Each database is opened here, before its connection is handed to a QSqlQuery below.
    Databases dbs(appDir);
    dbs.openOrderDatabase();
    dbs.openOwnData();
    dbs.openPrintLog();
    QSqlQuery orders(dbs.orderDatabase());
    const QStringList names = {"张伟", "王芳", "李娜", "刘强", "陈静", "杨洋", "赵磊", "黄敏"};
    const QStringList cities = {"北京市朝阳区建国路88号", "上海市浦东新区世纪大道100号", "广州市天河区体育西路1号",
                                "深圳市南山区科技园南区", "杭州市西湖区文三路478号", "成都市武侯区人民南路四段"};
    for (int i = 0; i < 40; ++i) {
        // Six values are bound for each row; 收, the registration date and the time are fixed in
        // the statement text.
        orders.prepare("INSERT INTO 淘宝订单 (邮政编码, 地址, 联系人, 手机, 金额小写, 收, 登记日期, 登记时间, 商函编号) "
                       "VALUES (?, ?, ?, ?, ?, '收', '2026-12-12', '09:30:00', ?)");
        // For i from 0 to 39 this runs from 100000 to 143329, which is already six digits, so
        // left(6) changes nothing.
        orders.addBindValue(QString::number(100000 + i * 1111).left(6));
        orders.addBindValue(cities[i % cities.size()]);
        orders.addBindValue(names[i % names.size()]);
        // The index is padded to four digits after the seven-digit prefix, so i = 7 gives
        // 13800130007, eleven digits in all.
        orders.addBindValue(QStringLiteral("1380013%1").arg(i, 4, 10, QLatin1Char('0')));
        // The amount grows with the row: i = 0 gives 19.9, i = 39 gives 796.
        orders.addBindValue(19.9 * (i + 1));
        // A seven-digit number padded with zeros, so row 0 gets 0000001 and row 39 gets 0000040.
        orders.addBindValue(QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0')));
        orders.exec();
    }
    QSqlQuery own(dbs.ownData());
    // These inserts name no columns, so their seven values must follow the column order of 用户基本资料.
    own.exec("INSERT INTO 用户基本资料 VALUES ('小店发货部', '好物小店', '浙江省义乌市福田街道', '322000', '0579-8500000', '13900000000', '2026-12-01')");
    own.exec("INSERT INTO 用户基本资料 VALUES ('仓库二组', '好物小店', '浙江省金华市婺城区', '321000', '0579-8211111', '13900000001', '2026-12-02')");
    own.exec("INSERT INTO 用户基本资料 VALUES ('退货处理', '好物小店', '浙江省义乌市稠城街道', '322000', '0579-8522222', '13900000002', '2026-12-03')");
    const QStringList postal = {"100020,北京市,朝阳区", "200120,上海市,浦东新区", "510620,广东省广州市,天河区",
                                "518057,广东省深圳市,南山区", "310012,浙江省杭州市,西湖区", "610041,四川省成都市,武侯区",
                                "210008,江苏省南京市,鼓楼区", "430071,湖北省武汉市,武昌区", "322000,浙江省义乌市,稠城街道",
                                "300051,天津市,和平区"};
    // Each line splits on its commas into three values, bound in turn to the three placeholders;
    // 100020,北京市,朝阳区 becomes 100020, 北京市 and 朝阳区.
    for (const QString& line : postal) {
        const QStringList parts = line.split(u',');
        own.prepare("INSERT INTO 邮政编码 VALUES (?, ?, ?)");
        for (const QString& part : parts)
            own.addBindValue(part);
        own.exec();
    }
    QSqlQuery log(dbs.printLog());
    // Log row i uses the same name, city and postal-code formulas as order i, so the log's rows
    // match the first twelve orders.
    for (int i = 0; i < 12; ++i) {
        log.prepare("INSERT INTO 打印记录 VALUES ('2026-12-12', ?, '京城快递', ?, ?, '', ?, '')");
        // The index becomes the minutes: i = 5 gives 10:05:02.
        log.addBindValue(QStringLiteral("10:%1:02").arg(i, 2, 10, QLatin1Char('0')));
        log.addBindValue(names[i % names.size()]);
        log.addBindValue(cities[i % cities.size()]);
        log.addBindValue(QString::number(100000 + i * 1111).left(6));
        log.exec();
    }
}

// A courier waybill laid out over a drawn background picture (230 × 127 mm at 3.78 px/mm), the
// default template of the sample folder.
void writeSampleTemplate(const AppDir& appDir)
{
    const QString name = QStringLiteral("京城快递");
    // 230 mm × 3.78 px/mm is 869.4 and 127 mm × 3.78 is 480.06, giving this 869 × 480 image.
    QImage picture(869, 480, QImage::Format_RGB32);
    picture.fill(QColor(255, 246, 232));
    QPainter p(&picture);
    p.setPen(QPen(QColor(200, 40, 40), 2));
    p.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 11));
    // Draws a framed box with its caption 4 px right of and 2 px below the box's top-left corner.
    const auto box = [&](QRect r, const QString& caption) {
        p.drawRect(r);
        p.drawText(r.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, caption);
    };
    p.drawText(QRect(0, 8, 869, 30), Qt::AlignCenter, QStringLiteral("京 城 快 递   详 情 单"));
    box(QRect(20, 50, 410, 190), QStringLiteral("收件人"));
    box(QRect(440, 50, 410, 190), QStringLiteral("寄件人"));
    box(QRect(20, 250, 830, 110), QStringLiteral("内件品名 / 代收货款"));
    box(QRect(20, 370, 830, 95), QStringLiteral("备注"));
    p.end();
    // Saved at the picture path TemplateSession gives for this template name, so opening the
    // template finds it.
    picture.save(TemplateSession::picturePath(appDir, name), "JPG");

    TemplateParams r;
    // 2300 × 1270 is the same 230 × 127 form, each size multiplied by ten.
    r.setFormLength(2300);
    r.setFormHeight(1270);
    const FontSpec song{QStringLiteral("宋体"), 11, 0, 0, 0};
    const QStringList recipient = {QStringLiteral("联系人"), QStringLiteral("地址"), QStringLiteral("手机")};
    const QList<SlotPos> recipientPos = {{70, 80}, {70, 120}, {70, 200}};
    // Slots are numbered from 1, so the loop reads its lists at n - 1.
    r.setSxrCount(3);
    for (int n = 1; n <= 3; ++n) {
        r.setSxrField(n, recipient[n - 1]);
        r.setSxrPos(n, recipientPos[n - 1]);
        r.setSxrFont(n, song);
    }
    const QStringList sender = {QStringLiteral("寄件人"), QStringLiteral("单位"), QStringLiteral("地址"), QStringLiteral("电话")};
    r.setFxrCount(4);
    for (int n = 1; n <= 4; ++n) {
        r.setFxrField(n, sender[n - 1]);
        // Sender lines stack 40 apart from y 90: n = 1 gives 90, n = 4 gives 210.
        r.setFxrPos(n, {490, 50 + 40 * n});
        r.setFxrFont(n, FontSpec{QStringLiteral("宋体"), 10, 0, 0, 160});
    }
    r.setSxrPost(PostGroup{240, 208, QStringLiteral("邮政编码"), FontSpec{QStringLiteral("黑体"), 12, 200, 0, 0}});
    r.setSxrPostSpacing(70);
    r.setFxrPost(PostGroup{660, 208, QStringLiteral("邮政编码"), FontSpec{QStringLiteral("黑体"), 12, 0, 0, 0}});
    r.setFxrPostSpacing(60);
    // Five capital-digit slots 40 apart on one row: k = 1 is at x 440, k = 5 at x 600.
    r.setCapitalCount(5);
    for (int k = 1; k <= 5; ++k) {
        r.setCapitalPos(k, {400 + 40 * k, 300});
        r.setCapitalFont(k, FontSpec{QStringLiteral("宋体"), 14, 0, 0, 0});
    }
    // The 70 × 60 icon bounds match the size of the stamp image drawn below.
    r.setIconBounds(760, 385, 70, 60);
    r.setIconShown(true);
    // Two standing notes in the 备注 box, and the shop's stamp as the icon.
    r.setNoteCount(2);
    for (int n = 1; n <= 2; ++n) {
        // Note 1 sits at x 40 and note 2 at x 370, both 300 wide, so they stand side by side with
        // 30 between them.
        r.setNotePos(n, {40 + 330 * (n - 1), 392});
        r.setNoteSize(n, {300, 60});
        r.setNoteFont(n, FontSpec{QStringLiteral("宋体"), 11, 0, 0, 0});
    }
    r.saveToFile(TemplateSession::paramsPath(appDir, name));
    // Note texts are written under the template name and note number; the newline makes note 1 two
    // lines.
    NoteFiles::write(appDir, name, 1, QStringLiteral("易碎物品，请轻拿轻放\n不在家请放门卫室"));
    NoteFiles::write(appDir, name, 2, QStringLiteral("好物小店 感谢惠顾"));
    QImage stamp(70, 60, QImage::Format_RGB32);
    stamp.fill(Qt::white);
    QPainter s(&stamp);
    s.setPen(QPen(QColor(200, 30, 30), 3));
    // A 58 × 58 circle starting at x 6 leaves 6 px on each side of the 70-px width, and 1 px above
    // and below within 60.
    s.drawEllipse(QRect(6, 1, 58, 58));
    s.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 12, QFont::Bold));
    s.drawText(stamp.rect(), Qt::AlignCenter, QStringLiteral("好物"));
    s.end();
    const QString stampPath = appDir.path(QStringLiteral("好物小店.bmp"));
    stamp.save(stampPath, "BMP");
    // Records the stamp's path as the icon picture of this folder.
    IconPicture::storePath(appDir, stampPath);
    // Writes the template's name as GBK text into set/moren_xinfeng.
    GbkText::writeValue(appDir.path(QStringLiteral("set/moren_xinfeng")), name);
}

// A remittance form: amount in capitals and in single digit boxes ("汇款单" in its name).
void writeRemittanceTemplate(const AppDir& appDir)
{
    // Only the parameter file is written for this template; no background picture is drawn for it.
    TemplateParams r;
    r.setFormLength(2100);
    r.setFormHeight(1000);
    const FontSpec song{QStringLiteral("宋体"), 12, 0, 0, 0};
    r.setSxrCount(2);
    r.setSxrField(1, QStringLiteral("联系人"));
    r.setSxrPos(1, {40, 40});
    r.setSxrFont(1, song);
    r.setSxrField(2, QStringLiteral("地址"));
    r.setSxrPos(2, {40, 70});
    r.setSxrFont(2, song);
    r.setCapitalCount(8);
    for (int k = 1; k <= 8; ++k) {
        // Eight capital slots 40 apart: k = 1 at x 70, k = 8 at x 350, all at y 130.
        r.setCapitalPos(k, {30 + 40 * k, 130});
        r.setCapitalFont(k, FontSpec{QStringLiteral("宋体"), 14, 0, 0, 0});
    }
    r.setAmountBoxX(300);
    r.setAmountBoxY(170);
    // Amount digit boxes start at (300, 170), each 50 to the right of the one before.
    r.setAmountBoxSpacing(50);
    r.setAmountBoxFont(FontSpec{QStringLiteral("黑体"), 12, 0, 0, 0});
    r.saveToFile(TemplateSession::paramsPath(appDir, QStringLiteral("邮政汇款单")));
}

} // namespace

// Builds a sample working folder in a temporary directory, opens the main window on it and saves
// PNG grabs of its pages and many dialogs into OUTDIR, plus two PDFs printed from the sample
// templates. Each grab is preceded by processEvents so the widget has laid out and painted.
// Messages go to stderr and only the output folder's absolute path goes to stdout.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Translations and font substitutions are installed before any widget is built, so every grab
    // uses them.
    installQtTranslations(app);
    registerFontSubstitutions();
    // Without an argument the pictures go to a screenshots folder under the current directory.
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(outDir);

    // Declared before the data module and every window, so it is destroyed after them and the
    // folder outlives all objects that use it; the folder is deleted when main returns.
    QTemporaryDir tmp;
    const AppDir appDir(tmp.path());
    // The folder is seeded before the samples and templates are written into it, and all of that
    // happens before DataModule opens it.
    WorkingFolder(appDir).seed();
    fillSamples(appDir);
    writeSampleTemplate(appDir);
    writeRemittanceTemplate(appDir);

    DataModule data(appDir);
    ScriptedPrompter prompter;
    MainWindow::Options options;
    options.showStartTip = false;
    // Built with the start tip turned off; the tip dialog is grabbed on its own further down.
    MainWindow window(data, prompter, options);
    // A maximised window on a 1366 × 768 laptop with a 40-px taskbar, unless "WxH" is given.
    const QStringList size = (argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("1366x728")).split(u'x');
    // A missing part reads as an empty string and so as 0: "1366x728" gives 1366 × 728, while
    // "1024" alone gives 1024 × 0.
    const QSize windowSize(size.value(0).toInt(), size.value(1).toInt());
    window.resize(windowSize);
    window.show();
    // Messages the start-up sequence gives the scripted prompter are listed on stderr after it
    // returns.
    window.runStartupSequence();
    for (const QString& text : prompter.shown())
        std::fprintf(stderr, "message: %s\n", qPrintable(text));

    // File i is the grab of page index i, so this order must follow the order of the window's
    // pages.
    const QStringList files = {"page0-template.png", "page1-orders.png", "page2-senders.png", "page3-printlog.png", "page4-postal.png"};
    for (int i = 0; i < files.size(); ++i) {
        window.pages()->setCurrentIndex(i);
        QApplication::processEvents();
        // The first paint asks the grids for their rows; the second shows them.
        window.grab();
        QApplication::processEvents();
        window.grab().save(outDir + u'/' + files[i]);
        // The minimum size hint is logged beside the real size so each page's layout can be
        // checked against the window size.
        const QSize least = window.minimumSizeHint();
        std::fprintf(stderr, "%s: window %dx%d, least %dx%d\n", qPrintable(files[i]), window.width(), window.height(),
                     least.width(), least.height());
    }
    // The orders and senders pages with their entry panels instead of the grids.
    for (const auto& [kind, file] : {std::pair{DataPage::Kind::Orders, QStringLiteral("/page1-orders-entry-panel.png")},
                                     std::pair{DataPage::Kind::Senders, QStringLiteral("/page2-senders-entry-panel.png")}}) {
        DataPage* page = window.dataPage(kind);
        window.pages()->setCurrentWidget(page);
        // The panel is toggled on for the grab and back off after it, so each page is left showing
        // its grid.
        page->toggleEntryPanel();
        QApplication::processEvents();
        window.grab().save(outDir + file);
        page->toggleEntryPanel();
    }
    // The two content dialogs of the designer, shown over the template page.
    window.pages()->setCurrentIndex(0);
    const QList<std::pair<MainCommand, QString>> dialogs = {
        {MainCommand::DefineRecipientContent, QStringLiteral("/content-recipient.png")},
        {MainCommand::DefineSenderContent, QStringLiteral("/content-sender.png")},
    };
    for (const auto& [command, file] : dialogs) {
        // Each trigger below hands the designer's content dialog to this runner, which shows it
        // and saves its grab; file goes through an init-capture because a structured binding can't
        // be named in a capture list before C++20.
        window.designer()->setDialogRunner([&, file = file](ContentSlotDialog& dialog) {
            dialog.show();
            // Row 1 is the second row, chosen only when the list has at least two, so a shorter
            // list is left unselected.
            if (dialog.chosenList()->count() > 1)
                dialog.chosenList()->setCurrentRow(1);
            QApplication::processEvents();
            dialog.grab().save(outDir + file);
            std::fprintf(stderr, "%s: dialog %dx%d\n", qPrintable(file), dialog.width(), dialog.height());
        });
        // The action fires at once, so the runner for this file has run before the next pass
        // replaces it.
        window.action(command)->trigger();
    }
    // The note and icon dialogs, each over the template page as a double click opens it.
    window.designer()->setOverlayDialogRunner([&](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        // Each PNG is named after the dialog's objectName, so the note and icon dialogs below each
        // produce their own file.
        const QString file = outDir + u'/' + dialog.objectName() + QStringLiteral(".png");
        dialog.grab().save(file);
        std::fprintf(stderr, "%s: dialog %dx%d at %d,%d\n", qPrintable(file), dialog.width(), dialog.height(),
                     dialog.x(), dialog.y());
    });
    window.designer()->setNoteCount();
    // Note 1 is the first of the two notes written into the sample template.
    window.designer()->adjustNote(1);
    window.designer()->adjustIcon();
    // Shown by hand because the window was built with showStartTip off.
    StartTipDialog tip(appDir, &window);
    tip.show();
    QApplication::processEvents();
    tip.grab().save(outDir + QStringLiteral("/start-tip.png"));

    // The import window over a small marketplace report in GBK, as the marketplace writes it.
    const QString csvDir = tmp.filePath(QStringLiteral("csv"));
    QDir().mkpath(csvDir);
    QFile report(csvDir + QStringLiteral("/淘宝订单 2026-12-12.csv"));
    report.open(QIODevice::WriteOnly);
    // The text is encoded to GBK before writing; rows end in \r\n, the first address holds a comma
    // inside quotes and the second row ends in an empty field.
    report.write(GbkText::encode(QStringLiteral(
        "订单编号,联系人,收货地址,邮政编码,手机,金额小写,买家留言\r\n"
        "2026121200001,张伟,\"北京市朝阳区建国路88号, 3层\",100020,13800138000,59.90,\"请用顺丰\"\r\n"
        "2026121200002,王芳,上海市浦东新区世纪大道100号,200120,13900139000,128.00,\r\n"
        "2026121200003,李娜,广州市天河区体育西路1号,510620,13700137000,19.90,\"周末送货\"\r\n")));
    report.close();
    ImportWindow importWindow(data, CsvFolder(csvDir), prompter, &window);
    importWindow.show();
    // Events posted while one pass runs wait for a later pass, so several passes let the window
    // finish loading before the grab.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    importWindow.grab().save(outDir + QStringLiteral("/import-window.png"));

    // The orders page after a search on 地址, the search dialog, the wait window and the prompt.
    window.pages()->setCurrentIndex(1);
    SearchBar* bar = window.searchBar(PageKind::Orders);
    bar->fieldBox()->setEditText(QStringLiteral("地址"));
    bar->textBox()->setText(QStringLiteral("北京"));
    // Grabbed twice around processEvents like the pages above, so the second grab shows the rows
    // the search found.
    bar->runSearch();
    QApplication::processEvents();
    window.grab();
    QApplication::processEvents();
    window.grab().save(outDir + QStringLiteral("/search-orders.png"));
    SearchDialog searchDialog(data, prompter, &window);
    searchDialog.show();
    searchDialog.fieldBox()->setEditText(QStringLiteral("联系人"));
    searchDialog.textBox()->setText(QStringLiteral("王"));
    // Field and text are set after show, then the search runs before the grab shows the result.
    searchDialog.runSearch();
    QApplication::processEvents();
    searchDialog.grab().save(outDir + QStringLiteral("/search-dialog.png"));
    searchDialog.hide();
    SearchWaitWindow wait(&window);
    wait.show();
    QApplication::processEvents();
    wait.grab().save(outDir + QStringLiteral("/search-wait.png"));
    wait.hide();
    YesNoPrompt prompt(QStringLiteral("打印全部标签吗？"), &window);
    prompt.show();
    QApplication::processEvents();
    prompt.grab().save(outDir + QStringLiteral("/yes-no-prompt.png"));
    prompt.hide();
    // The order-table window with two more tables in its list, and its drop warning, shown by the
    // window's own prompter and closed with its close box (nothing is dropped).
    TableFiles tableFiles(data);
    // Two extra tables give the list more rows to show, one of them with an ASCII name holding a
    // space.
    for (const QString& name : {QStringLiteral("订单2024"), QStringLiteral("my orders")})
        showingError(prompter, [&] { tableFiles.create(name); });
    // A real dialog prompter is needed here so the drop warning appears as a modal widget the
    // timer below can find.
    DialogPrompter warningPrompter(&window);
    TableFilesDialog tableFilesWindow(data, warningPrompter, &window);
    tableFilesWindow.nameBox()->setText(QStringLiteral("O'Neil"));
    tableFilesWindow.show();
    tableFilesWindow.tableList()->setCurrentRow(1);
    QApplication::processEvents();
    tableFilesWindow.grab().save(outDir + QStringLiteral("/table-files.png"));
    // Set before dropTable because dropTable blocks while its warning is open; 300 ms later the
    // timer grabs the active modal widget and closes it without an answer. If no modal widget is
    // active then, nothing is saved.
    QTimer::singleShot(300, &tableFilesWindow, [&] {
        if (QWidget* warning = QApplication::activeModalWidget()) {
            warning->grab().save(outDir + QStringLiteral("/table-files-warning.png"));
            warning->close();
        }
    });
    tableFilesWindow.dropTable();
    tableFilesWindow.hide();

    // The printing and designer dialogs over the main window, each as it first opens.
    const auto grabDialog = [&](QWidget& dialog, const QString& file) {
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(outDir + u'/' + file);
        dialog.hide();
    };
    {
        // The block ends these dialogs before printing starts; the batch dialog is given a row
        // source that returns an empty list.
        BatchPrintDialog batch({data, window.templateSession(), window.designer()->editor(), prompter,
                                [] { return QList<int>{}; }},
                               &window);
        batch.setWindowTitle(QStringLiteral("批量打印:  ") + window.templateSession().name());
        grabDialog(batch, QStringLiteral("batch-print.png"));
        WrapSettings wrap(window.templateSession());
        WrapDialog wrapDialog(wrap, prompter, &window);
        grabDialog(wrapDialog, QStringLiteral("wrap-settings.png"));
        // The capital-count and print-log dialogs both work on the designer's own template record.
        TemplateParams& record = window.designer()->editor().record();
        CapitalCountDialog capitals(record, &window);
        grabDialog(capitals, QStringLiteral("capital-count.png"));
        PrintLogSettingsDialog printLog(data.orders().fieldNames(), record, &window);
        grabDialog(printLog, QStringLiteral("print-log-settings.png"));
        FontColorDialog font(FontChoice{QStringLiteral("宋体"), 12}, &window);
        grabDialog(font, QStringLiteral("font-color.png"));
        FieldOrderDialog fieldOrder(PageKind::Orders, data.orders().fieldNames(), appDir, prompter, &window);
        grabDialog(fieldOrder, QStringLiteral("field-order.png"));
        PaperDialog paper(window.templateSession(), prompter, &window);
        grabDialog(paper, QStringLiteral("paper.png"));
    }

    // The current order printed onto a template, as a PDF page on the form's own paper.
    const auto printToPdf = [&](TemplateSession& session, FormModel& form, const QString& fileName) {
        try {
            FormPrinter printer(data, session, form);
            const QPageLayout paper = printer.formPaper();
            printer.printCurrent(PrintOffsets{}, [&](const QPageLayout*) {
                return FormPrintJob::makePrinter(PrintTarget::pdf(outDir + u'/' + fileName), &paper);
            }, nullptr);
        } catch (const Error& e) {
            std::fprintf(stderr, "print: %s\n", qPrintable(e.message()));
        }
    };
    printToPdf(window.templateSession(), window.designer()->model(), QStringLiteral("printed-form.pdf"));
    // The same order on the remittance form: capitals and amount digit boxes.
    TemplateSession remittance(appDir);
    try {
        remittance.open(QStringLiteral("邮政汇款单"));
        FormModel remittanceForm;
        FormBuilder::build(remittanceForm, remittance);
        printToPdf(remittance, remittanceForm, QStringLiteral("printed-remittance.pdf"));
    } catch (const Error& e) {
        std::fprintf(stderr, "print: %s\n", qPrintable(e.message()));
    }
    // Only this line goes to stdout, so a caller can read the output folder from it.
    std::printf("%s\n", qPrintable(QDir(outDir).absolutePath()));
    // No event loop is started; the work above is driven by processEvents alone.
    return 0;
}
