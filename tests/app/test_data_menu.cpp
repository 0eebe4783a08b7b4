/*
 * Drives MainWindow over a freshly seeded working folder, with a ScriptedPrompter in place of file
 * pickers and message boxes. Queued file names answer the pickers, and the captions and messages
 * that are shown are recorded for later checks. Each test queues its inputs and arms
 * test::whileModal with a callback that inspects the modal dialog once it is active. It then
 * triggers the MainCommand action and checks the window, the prompter and the files on disk
 * afterwards. Screenshots of the menu and the dialogs are saved along the way.
 */
#include "app/ui/dialog_prompter.h"
#include "app/ui/main_window.h"
#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "import/order_import.h"
#include "migrate/shop_folder.h"
#include "migrate/ui/migration_dialog.h"
#include "pages/ui/data_page.h"
#include "storage/data_module.h"
#include "storage/databases.h"
#include "storage/working_folder.h"
#include "support/modal_checks.h"
#include "support/screenshot.h"
#include "template/template_params.h"
#include "template/thermal_templates.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

// The shop-data commands of the main window's 数据 menu, as a clerk reaches them: migrating an
// old shop folder into the working folder, and importing the postal-code table.
class TestDataMenu : public QObject {
    Q_OBJECT
private:
    // Member order matters. dir comes first because appDir and oldShop are built from its paths,
    // and data comes before window, which is given *data. Members are destroyed in reverse, so the
    // window goes before the data module, and the temporary folder is removed last.
    struct Shop {
        QTemporaryDir dir;
        AppDir appDir{dir.filePath(QStringLiteral("work"))};
        QString oldShop = dir.filePath(QStringLiteral("old"));
        std::unique_ptr<DataModule> data;
        ScriptedPrompter prompter;
        std::unique_ptr<MainWindow> window;
        // Counts calls to the restart callback that start() installs in the window options.
        int restarts = 0;
    };

    // A working folder as `zorvex init` makes it, open in the main window, and an old shop
    // folder beside it.
    static std::unique_ptr<Shop> start()
    {
        // The Shop is heap-allocated so that the raw pointer captured for the restart callback
        // stays valid after the unique_ptr is returned.
        auto s = std::make_unique<Shop>();
        WorkingFolder(s->appDir).seed();
        ThermalTemplates::install(s->appDir);
        // The old shop gets its databases from the test support, plus a danju folder holding one
        // template. The migrated copy of that template is checked after migration.
        test::makeShopDatabases(s->oldShop, QStringLiteral("testV1997.mdb"));
        QDir().mkpath(s->oldShop + QStringLiteral("/danju"));
        TemplateParams().saveToFile(s->oldShop + QStringLiteral("/danju/顺丰.cs"));
        s->data = std::make_unique<DataModule>(s->appDir);
        MainWindow::Options options;
        options.showStartTip = false;
        options.restart = [raw = s.get()] { ++raw->restarts; };
        s->window = std::make_unique<MainWindow>(*s->data, s->prompter, options);
        s->window->resize(1366, 768);
        // Prompts shown during startup are cleared right after, so each test sees only its own
        // prompts.
        s->window->runStartupSequence();
        s->prompter.clear();
        return s;
    }

    // Matches a top-level menu by its exact title and returns nullptr when there is none, which
    // the caller's QVERIFY reports.
    static QMenu* menu(const MainWindow& window, const QString& title)
    {
        for (QAction* top : window.menuBar()->actions()) {
            if (top->text() == title)
                return top->menu();
        }
        return nullptr;
    }

private Q_SLOTS:
    void menuOffersBoth()
    {
        auto s = start();
        QMenu* data = menu(*s->window, QStringLiteral("数据"));
        QVERIFY(data);
        QStringList texts;
        for (const QAction* a : data->actions())
            texts.append(a->text());
        QVERIFY2(texts.contains(QStringLiteral("迁移旧店铺数据…")) && texts.contains(QStringLiteral("导入邮编数据…")),
                 qPrintable(texts.join(u',')));
        s->window->show();
        // The menu is opened just below the menu bar so the screenshot shows it as a clerk sees
        // it. Its visibility is polled because the popup appears through the event loop.
        data->popup(s->window->menuBar()->mapToGlobal(QPoint(0, s->window->menuBar()->height())));
        QTRY_VERIFY(data->isVisible());
        test::saveScreenshot(*data, QStringLiteral("data-menu.png"));
        data->hide();
        QVERIFY(s->window->action(MainCommand::MigrateShop)->isEnabled());
        QVERIFY(s->window->action(MainCommand::ImportPostalCodes)->isEnabled());
    }

    void migrationShowsTheDryRunThenMigrates()
    {
        auto s = start();
        // This folder answers the picker that MigrateShop opens; the caption of that picker is
        // checked after the action returns.
        s->prompter.queueFileName(s->oldShop);
        bool ran = false;
        test::whileModal(s->window.get(), [&] {
            auto* dialog = qobject_cast<MigrationDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            ran = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("迁移旧店铺数据"));
            // First what would be migrated, with nothing written yet.
            QTRY_VERIFY_WITH_TIMEOUT(dialog->startButton()->isEnabled(), 60000);
            QVERIFY2(dialog->heading()->text().startsWith(QStringLiteral("试迁移完成，没有改动任何文件。")), qPrintable(dialog->heading()->text()));
            QVERIFY(dialog->report()->toPlainText().contains(QStringLiteral("表\tdata/客户数据总库.db\tTable1\t行 2\t列 9\t")));
            // No "work.backup-*" folder exists yet, which shows the dry run wrote nothing beside
            // the working folder.
            QVERIFY(!QDir(s->dir.path()).entryList({QStringLiteral("work.backup-*")}, QDir::Dirs).size());
            test::saveScreenshot(*dialog, QStringLiteral("migration-dry-run.png"));

            QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
            QVERIFY(dialog->isRunning() && !dialog->closeButton()->isEnabled() && !dialog->startButton()->isEnabled());
            QVERIFY(!dialog->close()); // not while the folder is being replaced
            test::saveScreenshot(*dialog, QStringLiteral("migration-running.png"));
            QTRY_VERIFY_WITH_TIMEOUT(dialog->migrated(), 60000);
            // The real migration leaves exactly one backup folder beside "work", and the heading
            // and report name it by its full path.
            const QStringList kept = QDir(s->dir.path()).entryList({QStringLiteral("work.backup-*")}, QDir::Dirs);
            QCOMPARE(kept.size(), 1);
            const QString backup = s->dir.filePath(kept.first());
            QVERIFY(dialog->heading()->text().startsWith(QStringLiteral("迁移完成。原来的工作文件夹保存在 %1。").arg(backup)));
            // Two rows written, matching the two rows of Table1 that the dry run reported.
            QVERIFY(dialog->report()->toPlainText().contains(QStringLiteral("\t写入 2\t")));
            QVERIFY(dialog->report()->toPlainText().endsWith(QStringLiteral("备份\t原来的工作文件夹已改名保存为 %1\n").arg(backup)));
            QCOMPARE(dialog->closeButton()->text(), QStringLiteral("重新启动"));
            test::saveScreenshot(*dialog, QStringLiteral("migration-done.png"));
            // The close button, now labelled 重新启动, closes the dialog and calls the restart
            // callback that is counted below.
            dialog->closeButton()->click();
        });
        s->window->action(MainCommand::MigrateShop)->trigger();
        QVERIFY(ran);
        QCOMPARE(s->prompter.shown().value(0), MainWindow::MigrationFolderCaption);
        // The window opens the migrated folder afresh.
        QCOMPARE(s->restarts, 1);
        QVERIFY(QFileInfo::exists(s->appDir.path(QStringLiteral("danju/顺丰.cs"))));
        // A connection under its own name, separate from the DataModule's, checks the migrated
        // order database directly.
        QSqlDatabase db = Databases::openSqliteFile(QStringLiteral("data-menu-check"), s->appDir.path(Databases::OrderDbPath));
        {
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM Table1")) && query.next());
            QCOMPARE(query.value(0).toInt(), 2);
        }
        // Close, then drop this handle, then remove the name. Qt warns if removeDatabase runs
        // while a QSqlDatabase still refers to the connection, and the inner scope has already
        // destroyed the query.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("data-menu-check"));
    }

    void refusedDryRunChangesNothing()
    {
        auto s = start();
        // Cutting the old database file down to 40 000 bytes makes it incomplete, so the dry run
        // refuses it.
        QVERIFY(QFile::resize(s->oldShop + QStringLiteral("/data/客户数据总库.mdb"), 40000));
        s->prompter.queueFileName(s->oldShop);
        bool ran = false;
        test::whileModal(s->window.get(), [&] {
            auto* dialog = qobject_cast<MigrationDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            ran = true;
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 60000);
            QVERIFY2(dialog->heading()->text().startsWith(QStringLiteral("不能迁移：文件 %1/data/客户数据总库.mdb 不完整").arg(s->oldShop)),
                     qPrintable(dialog->heading()->text()));
            QVERIFY(!dialog->startButton()->isEnabled());
            test::saveScreenshot(*dialog, QStringLiteral("migration-refused.png"));
            dialog->closeButton()->click();
        });
        s->window->action(MainCommand::MigrateShop)->trigger();
        QVERIFY(ran);
        QCOMPARE(s->restarts, 0);
        // "work.*" matches any backup or temporary folder beside the working folder but not "work"
        // itself, so an empty list means nothing was created or renamed.
        QVERIFY(QDir(s->dir.path()).entryList({QStringLiteral("work.*")}, QDir::Dirs).isEmpty());
        // The first thermal template is still as installed, so the refused run left the working
        // folder untouched.
        QVERIFY(ThermalTemplates::isAsInstalled(s->appDir, ThermalTemplates::Names[0]));
    }

    // A refused import lists up to fifty rows: the message keeps its first and last lines in
    // view and scrolls the rows between, so it fits a 768-pixel screen.
    void longMessageFitsTheScreen()
    {
        QWidget parent;
        DialogPrompter prompter(&parent);
        QStringList lines{QStringLiteral("文件 /home/店/ExportOrderList.csv 有 61 行不能导入：")};
        // MaxListedRows rows plus the 11 in "还有 11 行" make up the 61 rows named in the first line.
        for (int i = 1; i <= OrderImport::MaxListedRows; ++i)
            lines.append(QStringLiteral("第 %1 行“金额小写”列的值“%1元”不能导入：字段“金额小写”不能接受值“%1元”：不是数字。").arg(i * 10 + 1));
        lines.append(QStringLiteral("还有 11 行"));
        lines.append(QStringLiteral("本次导入已全部撤销，订单表没有改变。"));
        bool ran = false;
        test::whileModal(&parent, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            ran = true;
            QTRY_VERIFY(dialog->isVisible());
            auto* list = dialog->findChild<QPlainTextEdit*>();
            QVERIFY(list);
            // The scrolling list holds every line except the first and the last, joined by
            // newlines.
            QCOMPARE(list->toPlainText(), lines.mid(1, lines.size() - 2).join(u'\n'));
            QStringList labels;
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                labels.append(label->text());
            // Those two lines are the only labels, in their original order.
            QCOMPARE(labels, (QStringList{lines.first(), lines.last()}));
            QVERIFY2(dialog->height() <= 700, qPrintable(QString::number(dialog->height())));
            test::saveScreenshot(*dialog, QStringLiteral("import-refused-rows.png"));
            dialog->accept();
        });
        // The message is sent only after whileModal is armed, because the call blocks until its
        // modal box is accepted.
        prompter.message(lines.join(u'\n'));
        QVERIFY(ran);
    }

    void postalCodesImportFromTheMenu()
    {
        auto s = start();
        const QString csv = s->dir.filePath(QStringLiteral("邮编.csv"));
        // A GBK file with the header row and two data rows, so exactly two codes are expected to
        // be imported.
        GbkText::writeLines(csv, {QStringLiteral("邮政编码,省市,县市"), QStringLiteral("100020,北京市,朝阳区"),
                                  QStringLiteral("050000,河北省,石家庄市")});
        s->prompter.queueFileName(csv);
        s->window->action(MainCommand::ImportPostalCodes)->trigger();
        QCOMPARE(s->prompter.messages(), QStringList{QStringLiteral("共导入2条邮政编码")});
        QCOMPARE(s->data->postal().recordCount(), 2);
    }
};

QTEST_MAIN(TestDataMenu)
#include "test_data_menu.moc"
