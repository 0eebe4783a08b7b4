/*
 * Checks that the main window asks about an unsaved order before any command that would replace
 * what the orders page shows, and that each answer acts as named. init() builds a 30-order SQLite
 * folder with a drill-down list and tree, then starts and shows the window. typeNewOrder() leaves
 * a modified record in the Insert state, and reopen() runs one of ten commands by name.
 * ScriptedPrompter returns the queued choice (0 保存, 1 不保存, 2 取消) and records the question; the
 * last test checks the real message box instead.
 */
#include "pages/pages_fixture.h"
#include "search/main_window_start.h"
#include "support/modal_checks.h"
#include "support/screenshot.h"
#include "support/typing.h"

#include "app/ui/dialog_prompter.h"
#include "app/ui/main_window.h"
#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "pages/dataset_table_model.h"
#include "pages/pending_record.h"
#include "pages/ui/data_page.h"
#include "pages/ui/entry_panel.h"
#include "pages/ui/record_grid.h"
#include "search/drill_down.h"
#include "search/ui/compound_query_window.h"
#include "search/ui/drill_tree.h"
#include "search/ui/query_controller.h"
#include "search/ui/search_bar.h"
#include "search/ui/search_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace zorvex;

// An order typed in the entry panel and not yet saved, then a command that would replace what
// the orders page shows: the window asks 保存 / 不保存 / 取消 first, through its prompter.
class TestUnsavedRecord : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PagesFolder> m_folder;
    std::unique_ptr<DataModule> m_data;
    ScriptedPrompter m_prompter;
    std::unique_ptr<MainWindow> m_window;

    DataPage& orders() { return *m_window->dataPage(PageKind::Orders); }
    EntryPanel& panel() { return *qobject_cast<EntryPanel*>(orders().entryPanel()); }
    Dataset& dataset() { return m_data->orders(); }
    // The question text for the orders page; every asking test compares the prompter's shown
    // messages with exactly this.
    const QString question = PendingRecord::question(PageKind::Orders);

    // 添加, then 联系人 and 地址 typed key by key, as a clerk does. (A postal code typed would
    // start the postal lookup, which saves the record at once.)
    void typeNewOrder()
    {
        // Page 1 is the orders page; the cancel test checks the window is still on it afterwards.
        m_window->pages()->setCurrentIndex(1);
        orders().button(QStringLiteral("添加"))->click();
        // 添加 replaces the grid with the entry panel.
        QVERIFY(!orders().isGridShown());
        test::typeText(panel().editFor(QStringLiteral("联系人")), QStringLiteral("Zhang"));
        test::typeText(panel().editFor(QStringLiteral("地址")), QStringLiteral("北京市朝阳区"));
        // Both conditions are needed for the question to come: addedButUntypedGoesWithoutAQuestion
        // shows that the Insert state alone asks nothing.
        QCOMPARE(dataset().state(), Dataset::State::Insert);
        QVERIFY(dataset().isModified());
    }

    // Runs one of the commands that re-open the orders, by its name in the table below.
    void reopen(const QString& action)
    {
        // Filters 地址 on 北京: no saved order matches, so after a discard 0 rows show, and after a
        // save only the typed order matches, 1 row.
        if (action == "search bar") {
            SearchBar& bar = *m_window->searchBar(PageKind::Orders);
            bar.fieldBox()->setEditText(QStringLiteral("地址"));
            bar.textBox()->setText(QStringLiteral("北京"));
            QTest::keyClick(bar.textBox(), Qt::Key_Return);
        } else if (action == "show all") {
            m_window->action(MainCommand::ShowAll)->trigger();
        } else if (action == "sort") {
            m_window->action(MainCommand::SortAscending)->trigger();
        } else if (action == "drill-down") {
            // The tree's first item is the 江苏 node that init() wrote under 省市.
            DrillTree& tree = *m_window->queries()->tree(PageKind::Orders);
            QTreeWidgetItem* item = tree.topLevelItem(0);
            tree.setCurrentItem(item);
            Q_EMIT tree.itemDoubleClicked(item, 0);
        } else if (action == "compound query") {
            // Armed before the button that opens the window, since that call blocks while it is
            // modal; the window's 查询 click is what asks, and reject() then lets the command
            // return.
            test::whileModal(this, [this] {
                auto* window = qobject_cast<CompoundQueryWindow*>(QApplication::activeModalWidget());
                QVERIFY(window);
                window->row(0).field->setEditText(QStringLiteral("省市"));
                window->row(0).content->setText(QStringLiteral("江苏"));
                for (QPushButton* b : window->findChildren<QPushButton*>()) {
                    if (b->text() == QStringLiteral("查询"))
                        b->click();
                }
                window->reject();
            });
            orders().button(QStringLiteral("查询"))->click();
        } else if (action == "search dialog") {
            test::whileModal(this, [this] {
                auto* dialog = qobject_cast<SearchDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->fieldBox()->setEditText(QStringLiteral("省市"));
                dialog->textBox()->setText(QStringLiteral("江苏"));
                QTest::keyClick(dialog->textBox(), Qt::Key_Return);
                dialog->reject();
            });
            m_window->action(MainCommand::SearchRecipients)->trigger();
        } else if (action == "table click") {
            // Emits itemClicked for the first listed table directly rather than clicking with the
            // mouse.
            QListWidgetItem* item = orders().tableList()->item(0);
            Q_EMIT orders().tableList()->itemClicked(item);
        } else if (action == "list heading") {
            for (QPushButton* b : orders().leftPanel()->findChildren<QPushButton*>()) {
                if (b->text() == QStringLiteral("数据检索列表"))
                    b->click();
            }
        } else if (action == "page switch") {
            // Switches to page 2, away from the orders page the record was typed on.
            m_window->pages()->setCurrentIndex(2);
        } else if (action == "close window") {
            m_window->close();
        } else {
            // An unknown name fails the test, so a mistyped row in a data table cannot pass
            // without running anything.
            QFAIL(qPrintable("no such action " + action));
        }
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<test::PagesFolder>(test::Engine::Sqlite, 30);
        // A drill-down list and tree on 省市, so a double-click filters.
        GbkText::writeLines(m_folder->appDir().path(DrillPage::listFile(PageKind::Orders)), {QStringLiteral("省市")});
        // The tree holds the value 江苏 for the 省市 list, so the drill-down's double-click has
        // something to filter on.
        GbkText::writeLines(m_folder->appDir().path(DrillPage::treeFile(PageKind::Orders)), {QStringLiteral("江苏")});
        m_prompter.clear();
        test::startMainWindow(m_folder->appDir(), m_prompter, m_data, m_window);
        m_window->resize(1366, 740);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The grid's cursor stands in a column, as the sort works on the column holding it.
        orders().grid()->setCurrentIndex(orders().model()->index(0, 1));
    }
    // Destroyed in reverse of build order: the window first, as it uses the data module and the
    // folder.
    void cleanup()
    {
        m_window.reset();
        m_data.reset();
        m_folder.reset();
    }

    // One row for every command that reopen() knows, so each of them must ask before replacing the
    // record.
    void everyReopenAsksAndCancelKeepsTheRecord_data()
    {
        QTest::addColumn<QString>("action");
        for (const char* action : {"search bar", "show all", "sort", "drill-down", "compound query", "search dialog",
                                   "table click", "list heading", "page switch", "close window"})
            QTest::newRow(action) << QString::fromLatin1(action);
    }
    void everyReopenAsksAndCancelKeepsTheRecord()
    {
        QFETCH(QString, action);
        // Read before the add, which takes one number; after a cancel the counter must still stand
        // at counter + 1, with the number neither given back nor taken again.
        const qint64 counter = m_data->counter().current();
        typeNewOrder();
        const QString number = dataset().value(QStringLiteral("商函编号")).toString();
        m_prompter.queueChoice(2); // 取消
        reopen(action);
        QCOMPARE(m_prompter.shown(), QStringList{question});
        // The record is exactly as typed, still being added, on the page it was typed on.
        QCOMPARE(dataset().state(), Dataset::State::Insert);
        QCOMPARE(dataset().value(QStringLiteral("联系人")).toString(), QStringLiteral("Zhang"));
        QCOMPARE(dataset().value(QStringLiteral("地址")).toString(), QStringLiteral("北京市朝阳区"));
        QCOMPARE(dataset().value(QStringLiteral("商函编号")).toString(), number);
        QCOMPARE(panel().editFor(QStringLiteral("地址"))->text(), QStringLiteral("北京市朝阳区"));
        // The 30 saved orders are still shown and still the only rows stored; the typed order was
        // not written.
        QCOMPARE(dataset().recordCount(), 30);
        QCOMPARE(m_window->pages()->currentIndex(), 1);
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_data->counter().current(), counter + 1);
        QCOMPARE(m_folder->countRows(QStringLiteral("淘宝订单")), 30);
    }

    // shownAfter counts the rows the orders show after the save: the search bar finds only the new
    // order (1 of 31), while show all and page switch leave all 31.
    void saveThenTheCommandRuns_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("shownAfter");
        QTest::newRow("search bar") << "search bar" << 1;
        QTest::newRow("show all") << "show all" << 31;
        QTest::newRow("page switch") << "page switch" << 31;
    }
    void saveThenTheCommandRuns()
    {
        QFETCH(QString, action);
        QFETCH(int, shownAfter);
        typeNewOrder();
        m_prompter.queueChoice(0); // 保存
        reopen(action);
        // The save itself adds no message beyond the question.
        QCOMPARE(m_prompter.messages(), QStringList());
        QCOMPARE(m_folder->countRows(QStringLiteral("淘宝订单")), 31);
        QCOMPARE(dataset().state(), Dataset::State::Browse);
        QCOMPARE(dataset().recordCount(), shownAfter);
    }

    void dropGivesTheNumberBack()
    {
        // A discard gives the record's number back to the counter, unless another number was
        // issued after it.
        const qint64 counter = m_data->counter().current();
        typeNewOrder();
        QCOMPARE(m_data->counter().current(), counter + 1);
        m_prompter.queueChoice(1); // 不保存
        reopen(QStringLiteral("search bar"));
        QCOMPARE(m_prompter.shown(), QStringList{question});
        QCOMPARE(dataset().state(), Dataset::State::Browse);
        QCOMPARE(dataset().recordCount(), 0); // no saved order has 北京 in its address
        QCOMPARE(m_folder->countRows(QStringLiteral("淘宝订单")), 30);
        // Back to the value from before the add: the dropped number is free again.
        QCOMPARE(m_data->counter().current(), counter);

        // A number taken since (another seat, the import) keeps the dropped one used.
        m_window->action(MainCommand::ShowAll)->trigger();
        typeNewOrder();
        const QString dropped = dataset().value(QStringLiteral("商函编号")).toString();
        QCOMPARE(dropped.toLongLong(), counter + 1);
        // Issues counter + 2 while the record holding counter + 1 is still open; the discard then
        // leaves the counter at counter + 2, so the dropped number stays used.
        const QString other = m_data->counter().issueNext();
        m_prompter.queueChoice(1);
        reopen(QStringLiteral("show all"));
        QCOMPARE(m_data->counter().current(), other.toLongLong());
        QCOMPARE(other.toLongLong(), counter + 2);
    }

    // An add with nothing typed is dropped without a question and still returns its number.
    void addedButUntypedGoesWithoutAQuestion()
    {
        const qint64 counter = m_data->counter().current();
        m_window->pages()->setCurrentIndex(1);
        orders().button(QStringLiteral("添加"))->click();
        QCOMPARE(dataset().state(), Dataset::State::Insert);
        reopen(QStringLiteral("search bar"));
        QCOMPARE(m_prompter.shown(), QStringList());
        QCOMPARE(dataset().state(), Dataset::State::Browse);
        QCOMPARE(m_data->counter().current(), counter);
    }

    void editedRecordAsksToo()
    {
        // An order read and changed in the entry panel, not a new one.
        m_window->pages()->setCurrentIndex(1);
        // Opens the entry panel on the current saved record; typing into it puts the dataset in
        // the Edit state.
        orders().toggleEntryPanel();
        QLineEdit* address = panel().editFor(QStringLiteral("地址"));
        test::typeText(address, QStringLiteral("甲"));
        QCOMPARE(dataset().state(), Dataset::State::Edit);
        reopen(QStringLiteral("sort")); // no answer queued: Esc
        // With nothing queued the window still asks once, and the edit stays as typed, just as
        // with 取消.
        QCOMPARE(m_prompter.shown(), QStringList{question});
        QCOMPARE(dataset().state(), Dataset::State::Edit);
        QVERIFY(address->text().endsWith(QStringLiteral("甲")));
    }

    // The real message box: three buttons, Esc keeps the record.
    void dialogPrompterEscChoosesCancel()
    {
        typeNewOrder();
        // A DialogPrompter shows a real QMessageBox. The modal steps read its buttons, take
        // screenshots and press Escape, which must come back as index 2.
        DialogPrompter prompter(m_window.get());
        QStringList buttons;
        test::whileModal(this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton* b : box->buttons())
                buttons.append(b->text());
            QCOMPARE(box->text(), question);
            test::saveScreenshot(*box, QStringLiteral("unsaved-record-prompt.png"));
            if (QTest::qWaitForWindowExposed(box))
                QTest::qWait(300); // painted before the screen is taken
            test::saveScreenGrab(QStringLiteral("unsaved-record-screen.png"));
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // The returned index is the chosen button's position in this list, so 2 means
        // PendingRecord::Keep.
        const int answer = prompter.choose(PendingRecord::Caption, question,
                                           {PendingRecord::Save, PendingRecord::Discard, PendingRecord::Keep});
        QCOMPARE(answer, 2);
        // Both lists are sorted so the check does not depend on the order in which the box lays
        // out its buttons.
        buttons.sort();
        QStringList expected{PendingRecord::Save, PendingRecord::Discard, PendingRecord::Keep};
        expected.sort();
        QCOMPARE(buttons, expected);
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn, calling init() before and
// cleanup() after each test.
QTEST_MAIN(TestUnsavedRecord)
#include "test_unsaved_record.moc"
