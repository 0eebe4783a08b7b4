/*
 * Drives the table-files dialog, opened from the main window's menu, on the SQLite engine or the
 * server engine. It checks that the dialog's own list and the orders page's table list stay in
 * step with the tables the database holds. Each test builds a fresh shop with start().
 * withWindow() then sets up the steps to run while the dialog is modal before it triggers the menu
 * action, because the trigger only returns once the dialog closes. ScriptedPrompter records every
 * message, so each test compares what was shown, and serverTables() gives the real tables to
 * compare both lists against.
 */
#include "engine_database.h"
#include "pages_fixture.h"

#include "app/ui/dialog_prompter.h"
#include "app/ui/main_window.h"
#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "pages/ui/data_page.h"
#include "pages/ui/table_files_dialog.h"
#include "storage/data_module.h"
#include "storage/number_counter.h"
#include "storage/table_files.h"
#include "support/modal_checks.h"

#include <QAction>
#include <QLabel>
#include <QSqlQuery>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace zorvex;
using test::Engine;

namespace {

const QString Orders = QStringLiteral("淘宝订单");

// Collects each row's text in list order so that two lists can be compared with QCOMPARE; an empty
// list gives an empty QStringList.
QStringList texts(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->item(i)->text());
    return names;
}

// Makes the row whose text equals name exactly the current one; when no row matches, QVERIFY2
// fails the test with the name in its message and returns before setCurrentItem.
void select(QListWidget* list, const QString& name)
{
    const auto items = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(name));
    list->setCurrentItem(items.first());
}

} // namespace

// The window "生成新的表文件" opened from the main window's menu, on a shop folder whose order
// tables are local (SQLite) or on the server (server mode through sqlon.dat and sql.dat).
class TestTableFilesWindow : public QObject {
    Q_OBJECT
public:
    explicit TestTableFilesWindow(Engine engine) : m_engine(engine) {}

private:
    // The members are declared in build order, so the window is destroyed first, before the
    // prompter, data module and folder it refers to.
    struct Shop {
        std::unique_ptr<test::PagesFolder> folder;
        std::unique_ptr<DataModule> data;
        ScriptedPrompter prompter;
        std::unique_ptr<MainWindow> window;
        // The orders page's table list, the second list the dialog must keep in step with its own.
        QListWidget* pageList() const { return window->dataPage(DataPage::Kind::Orders)->tableList(); }
    };

    // Builds a folder with 4 orders, as the later recordCount checks expect, adds the 存档 table,
    // then starts the window and clears what startup showed.
    std::unique_ptr<Shop> start()
    {
        auto s = std::make_unique<Shop>();
        s->folder = std::make_unique<test::PagesFolder>(m_engine, 4);
        // Server mode is reached only through these two files: sqlon.dat holds "1" and sql.dat
        // holds the server connection string.
        if (m_engine == Engine::Postgres) {
            GbkText::writeValue(s->folder->appDir().path(QStringLiteral("sqlon.dat")), QStringLiteral("1"));
            GbkText::writeValue(s->folder->appDir().path(QStringLiteral("sql.dat")), s->folder->serverConnectionString());
        }
        // A second order table, and on the server a local table of the same name that must stay.
        s->folder->execOrders({QStringLiteral("CREATE TABLE 存档 (联系人 varchar(20))"),
                               QStringLiteral("INSERT INTO 存档 VALUES ('甲')")});
        // folder().exec goes to the local database, so in server mode this makes a local 存档 with
        // one row, which localArchiveRows later checks is untouched by a drop.
        if (m_engine == Engine::Postgres)
            s->folder->folder().exec({QStringLiteral("CREATE TABLE 存档 (联系人 char(20))"),
                                      QStringLiteral("INSERT INTO 存档 VALUES ('本地')")});
        s->data = std::make_unique<DataModule>(s->folder->appDir());
        MainWindow::Options options;
        options.showStartTip = false;
        s->window = std::make_unique<MainWindow>(*s->data, s->prompter, options);
        s->window->runStartupSequence();
        // Startup may show messages; clearing them here leaves shown() holding only what the
        // dialog itself showed.
        s->prompter.clear();
        return s;
    }

    // Opens the window from the menu and runs `steps` on it while it is open; then "返  回".
    static void withWindow(Shop& s, const std::function<void(TableFilesDialog&)>& steps)
    {
        // Proves the callback ran: if the action opened no modal dialog, the steps never run and
        // QVERIFY(ran) fails instead of the test passing with nothing checked.
        bool ran = false;
        // Set up before trigger() because trigger() does not return while the dialog is modal; the
        // steps run inside its event loop and end with the close button.
        test::whileModal(s.window.get(), [&] {
            auto* dialog = qobject_cast<TableFilesDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            ran = true;
            steps(*dialog);
            dialog->closeButton()->click();
        });
        s.window->action(MainCommand::NewDeleteTable)->trigger();
        QVERIFY(ran);
    }

    // The order tables as the server or the order database lists them now (on the server the
    // number counter's 序号 may be among them).
    // The order tables the server holds: its counter table 序号 is not one of them.
    static QStringList serverTables(Shop& s)
    {
        // Lists through the order dialect on the order database, which in server mode is the
        // server's, and drops the counter table so the list matches what the dialog shows.
        QStringList tables = s.folder->orderDialect().listTables(s.folder->orderDatabase());
        tables.removeAll(NumberCounter::TableName);
        return tables;
    }

    int localArchiveRows(Shop& s)
    {
        // This database is the folder's local one even in server mode, so the count is of the
        // local 存档; -1 means the query failed or returned no row.
        QSqlQuery query(s.folder->folder().databases().orderDatabase());
        return query.exec(QStringLiteral("SELECT count(*) FROM 存档")) && query.next() ? query.value(0).toInt() : -1;
    }

private Q_SLOTS:
    void initTestCase() { ZORVEX_SKIP_UNLESS_ENGINE(m_engine); }

    void showsItsPartsAndTheTableList()
    {
        auto s = start();
        withWindow(*s, [&](TableFilesDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("生成新的表文件"));
            QCOMPARE(dialog.createButton()->text(), QStringLiteral("创建新表"));
            QCOMPARE(dialog.dropButton()->text(), QStringLiteral("删除当前表"));
            QCOMPARE(dialog.closeButton()->text(), QStringLiteral("返  回"));
            QVERIFY(!dialog.findChildren<QLabel*>().isEmpty());
            QStringList labels;
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                labels.append(label->text());
            QVERIFY(labels.contains(QStringLiteral("请输入新表名称：")));
            QVERIFY(labels.contains(QStringLiteral("已有表文件")));
            // The dialog lists exactly the data module's order tables, with the shop's orders
            // table first and 存档 second.
            QCOMPARE(texts(dialog.tableList()), s->data->orderTables());
            QCOMPARE(texts(dialog.tableList()).mid(0, 2), (QStringList{Orders, QStringLiteral("存档")}));
            // Fixed border: it cannot be resized.
            QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        });
    }

    void createReListsBothAndKeepsTheOpenTable()
    {
        auto s = start();
        // Read before the dialog opens, so the size check below proves that exactly one table was
        // added.
        const QStringList before = serverTables(*s);
        withWindow(*s, [&](TableFilesDialog& dialog) {
            dialog.nameBox()->setText(QStringLiteral("my orders"));
            dialog.createButton()->click();
            // A create that succeeds shows no message at all.
            QCOMPARE(s->prompter.shown(), QStringList());
            const QStringList expected = serverTables(*s);
            QCOMPARE(expected.size(), before.size() + 1);
            QVERIFY(expected.contains(QStringLiteral("my orders")));
            QCOMPARE(texts(dialog.tableList()), expected);
            QCOMPARE(texts(s->pageList()), expected);
            // Both lists are re-read, but nothing is selected, and the open table stays the orders
            // table with its 4 records.
            QVERIFY(s->pageList()->selectedItems().isEmpty());
            QCOMPARE(s->data->currentTableName(), Orders);
            QCOMPARE(s->data->orders().recordCount(), 4);
        });
    }

    // Each row gives a name that the create button must refuse and the single message expected; a
    // blank name and an all-space name both give EmptyName.
    void createRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << TableFiles::EmptyName;
        QTest::newRow("spaces") << QStringLiteral("  ") << TableFiles::EmptyName;
        QTest::newRow("other letter case") << QStringLiteral("淘宝订单") << TableFiles::NameExists;
        QTest::newRow("reserved") << QStringLiteral("sqlite_x")
                                  << QStringLiteral("以 sqlite_ 开头的名称由数据库保留，不能用作表文件名称！");
    }
    void createRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        auto s = start();
        const QStringList before = texts(s->pageList());
        withWindow(*s, [&](TableFilesDialog& dialog) {
            dialog.nameBox()->setText(name);
            dialog.createButton()->click();
            QCOMPARE(s->prompter.shown(), QStringList{message});
            // After a refusal, focus is back in the name box for a new try.
            QCOMPARE(dialog.focusWidget(), dialog.nameBox());
            QCOMPARE(texts(dialog.tableList()), before);
            QCOMPARE(texts(s->pageList()), before);
            // No sqlite_ table reached the database, even on the server.
            QCOMPARE(serverTables(*s).filter(QStringLiteral("sqlite_")), QStringList());
        });
    }

    // Each row gives the table to select (empty means none), the confirm answer to queue, the
    // messages expected in order, and the table expected to be gone. The open table is confirmed
    // first and only then refused.
    void dropAsksFirstThenRefusesTheOpenTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("dropped"); // empty: none
        QTest::newRow("nothing selected") << QString() << true << QStringList{TableFiles::NoSelection} << QString();
        QTest::newRow("cancelled") << QStringLiteral("存档") << false << QStringList{TableFiles::DropWarning} << QString();
        QTest::newRow("the open table") << Orders << true
                                        << QStringList{TableFiles::DropWarning, TableFiles::OpenTable} << QString();
        QTest::newRow("another table") << QStringLiteral("存档") << true << QStringList{TableFiles::DropWarning}
                                       << QStringLiteral("存档");
    }
    void dropAsksFirstThenRefusesTheOpenTable()
    {
        QFETCH(QString, table);
        QFETCH(bool, answer);
        QFETCH(QStringList, shown);
        QFETCH(QString, dropped);
        auto s = start();
        // left is what the database must hold after the expected drop.
        QStringList left = serverTables(*s);
        left.removeAll(dropped);
        // Both lists are re-read only after a drop.
        const QStringList listed = dropped.isEmpty() ? texts(s->pageList()) : left;
        withWindow(*s, [&](TableFilesDialog& dialog) {
            if (!table.isEmpty())
                select(dialog.tableList(), table);
            // Queued even for the nothing-selected row, where no confirm is asked, so shown then
            // holds only NoSelection.
            s->prompter.queueConfirm(answer);
            dialog.dropButton()->click();
            QCOMPARE(s->prompter.shown(), shown);
            QCOMPARE(texts(dialog.tableList()), listed);
            QCOMPARE(texts(s->pageList()), listed);
            QCOMPARE(serverTables(*s), left);
        });
        // In every row the open orders table keeps its 4 rows, including the row where the drop of
        // that table is refused.
        QCOMPARE(s->folder->countRows(Orders), 4);
        QCOMPARE(s->data->currentTableName(), Orders);
        // In server mode the local table of the same name is never touched.
        if (m_engine == Engine::Postgres)
            QCOMPARE(localArchiveRows(*s), 1);
    }

    // Builds the dialog directly with a DialogPrompter, so that the real message box appears, and
    // calls dropTable() itself; closing that box with its close box must drop nothing.
    void theWarningsCloseBoxDropsNothing()
    {
        auto s = start();
        DialogPrompter prompter(nullptr);
        TableFilesDialog dialog(*s->data, prompter);
        select(dialog.tableList(), QStringLiteral("存档"));
        bool seen = false;
        test::whileModal(&dialog, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("提示窗口"));
            QCOMPARE(box->text(), QStringLiteral("删除表文件将导致 表中的数据全部丢失？"));
            QStringList buttons;
            for (const QAbstractButton* button : box->buttons())
                buttons.append(button->text());
            // Sorted so the check does not depend on the order in which the box lays out its
            // buttons.
            buttons.sort();
            QCOMPARE(buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("继续")}));
            seen = true;
            box->close();
        });
        dialog.dropTable();
        QVERIFY(seen);
        QVERIFY(texts(dialog.tableList()).contains(QStringLiteral("存档")));
        // The table is still listed and still holds its one row.
        QCOMPARE(s->folder->countRows(QStringLiteral("存档")), 1);
    }

private:
    Engine m_engine;
};

ZORVEX_TEST_MAIN_FUNCTION(argc, argv)
{
    // The widgets need a QApplication; execOnEngines then runs the test class once for each
    // engine.
    QApplication app(argc, argv);
    return test::execOnEngines<TestTableFilesWindow>(argc, argv);
}

#include "test_table_files_window.moc"
