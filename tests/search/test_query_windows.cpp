/*
 * Drives the query windows of the main window through their widgets. It uses a SQLite working
 * folder of 30 generated orders plus three more added in 广东. The cases cover the compound query
 * window's layout, bracket boxes and run, the drill list window's field list, save and rebuild,
 * and the drill trees on the pages. init builds the folder and starts the main window through
 * test::startMainWindow, which fills m_data and m_window; cleanup destroys the window, then the
 * data, then the folder. Modal windows are inspected and closed from callbacks given to
 * test::whileModal or to a zero-delay timer, and every message box goes to the ScriptedPrompter.
 */
#include "pages/pages_fixture.h"
#include "support/modal_checks.h"
#include "support/screenshot.h"
#include "main_window_start.h"

#include "app/ui/main_window.h"
#include "app/ui/status_panels.h"
#include "common/prompter.h"
#include "search/ui/compound_query_window.h"
#include "search/ui/drill_list_window.h"
#include "search/ui/drill_tree.h"
#include "search/ui/query_controller.h"
#include "search/ui/search_wait_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QtTest>

using namespace zorvex;

namespace {

// Searches all nested children for the first QPushButton whose text equals the caption exactly,
// and returns nullptr when there is none.
QPushButton* buttonIn(QWidget& parent, const QString& caption)
{
    for (QPushButton* button : parent.findChildren<QPushButton*>()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

} // namespace

// The compound query window, the list window and the pages' trees in the main window on a real
// working folder, driven by clicks and keys, with scripted message boxes.
class TestQueryWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PagesFolder> m_folder;
    std::unique_ptr<DataModule> m_data;
    ScriptedPrompter m_prompter;
    std::unique_ptr<MainWindow> m_window;

    // Also called partway through a case to act as a restart: it replaces m_data and m_window with
    // new ones loaded from the same folder.
    void start()
    {
        test::startMainWindow(m_folder->appDir(), m_prompter, m_data, m_window);
    }
    DrillTree& tree(PageKind kind) { return *m_window->queries()->tree(kind); }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<test::PagesFolder>(test::Engine::Sqlite, 30);
        // Two of these three orders are in 广州 and one in 深圳. That gives the counts below: the
        // compound query finds 2, the 广东 tree node has 2 children, and the 广州 node finds 2.
        m_folder->execOrders({"INSERT INTO 淘宝订单 (联系人, 省市, 县市) VALUES ('d1', '广东', '广州'), "
                              "('d2', '广东', '深圳'), ('d3', '广东', '广州')"});
        m_prompter.clear();
        start();
    }
    void cleanup()
    {
        m_window.reset();
        m_data.reset();
        m_folder.reset();
    }

    void compoundWindowRunsTheExample()
    {
        CompoundQueryWindow window(CompoundQuery::Scope::Orders, *m_data, m_prompter, m_window.get());
        QSignalSpy queried(&window, &CompoundQueryWindow::queried);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("综合查询窗口"));
        const QStringList fields = m_data->orders().fieldNames();
        for (int i = 0; i < CompoundQuery::RowCount; ++i) {
            const auto& row = window.row(i);
            // Rows are 28 pixels apart, starting at y = 36 for row 0; for example, row 2 is at y =
            // 92.
            QCOMPARE(row.open->geometry(), QRect(8, 28 * (i + 1) + 8, 64, 20));
            QCOMPARE(row.field->geometry(), QRect(80, 28 * (i + 1) + 8, 120, 20));
            QCOMPARE(row.content->geometry(), QRect(332, 28 * (i + 1) + 8, 180, 20));
            QCOMPARE(row.close->geometry().x(), 524);
            // Row i starts on the dataset's i-th field, and only rows after the first have a
            // relation box.
            QCOMPARE(row.field->currentText(), fields.value(i));
            QCOMPARE(row.condition->currentText(), QStringLiteral("包含"));
            QCOMPARE(row.condition->count(), 10);
            QCOMPARE(row.relation != nullptr, i > 0);
        }
        QCOMPARE(window.countBox()->text(), QStringLiteral("0"));
        window.row(0).field->setEditText(QStringLiteral("省市"));
        window.row(0).content->setText(QStringLiteral("广东"));
        window.row(1).open->setEditText(QStringLiteral("("));
        window.row(1).field->setEditText(QStringLiteral("县市"));
        // Index 4 is the condition that produces "=" in the statement checked below.
        window.row(1).condition->setCurrentIndex(4);
        window.row(1).content->setText(QStringLiteral("广州"));
        window.row(1).close->setEditText(QStringLiteral(")"));
        // Enter in a content box runs nothing and leaves the window open.
        QTest::keyClick(window.row(1).content, Qt::Key_Return);
        QVERIFY(window.isVisible());
        QCOMPARE(window.countBox()->text(), QStringLiteral("0"));
        test::saveScreenshot(window, QStringLiteral("compound-query-window.png"));
        buttonIn(window, QStringLiteral("查询"))->click();
        QCOMPARE(m_prompter.messages(), QStringList());
        // Two orders match both 广东 and 广州, d1 and d3. Row 1's default relation joins its bracketed
        // condition with "and".
        QCOMPARE(window.countBox()->text(), QStringLiteral("2"));
        QCOMPARE(queried.count(), 1);
        QCOMPARE(m_data->orders().statement().lineTexts(),
                 (QStringList{"Select  * from 淘宝订单", "where 省市 like '%广东%'", "and (县市 = '广州')"}));
        // The orders page's count box shows the first of the two records found.
        QCOMPARE(m_window->dataPage(PageKind::Orders)->countText(), QStringLiteral("1/2"));
        // "(" alone.
        window.row(1).close->setEditText({});
        buttonIn(window, QStringLiteral("查询"))->click();
        // The unbalanced bracket is refused with one message, the count box keeps its earlier 2,
        // and the status bar's last label shows the FillFromFirst hint.
        QCOMPARE(m_prompter.messages(), QStringList{CompoundQuery::BracketMismatch});
        QCOMPARE(window.countBox()->text(), QStringLiteral("2"));
        QCOMPARE(window.statusBar()->findChildren<QLabel*>().last()->text(), CompoundQueryWindow::FillFromFirst);
        // Escape closes the window without running a query.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void bracketsStayAsTyped_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("typed");
        QTest::newRow("one open") << true << "(";
        QTest::newRow("two open") << true << "((";
        QTest::newRow("one close") << false << ")";
        QTest::newRow("three close") << false << ")))";
    }
    void bracketsStayAsTyped()
    {
        QFETCH(bool, open);
        QFETCH(QString, typed);
        CompoundQueryWindow window(CompoundQuery::Scope::Orders, *m_data, m_prompter, m_window.get());
        window.show();
        // Waits until the window is exposed, so the focus and the key clicks reach the combo box's
        // line edit.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QComboBox* box = open ? window.row(0).open : window.row(0).close;
        box->setFocus();
        QTest::keyClicks(box->lineEdit(), typed);
        // An editable box keeps the text as typed, both while typing and after Tab moves on. For
        // example, "((" does not turn into a single list entry "(".
        QCOMPARE(box->currentText(), typed);
        QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        QCOMPARE(box->currentText(), typed);
    }

    void pageButtonOpensTheQueryOnItsPage()
    {
        m_window->pages()->setCurrentIndex(4);
        bool opened = false;
        // The callback checks the modal window the page button opens: a compound query window that
        // starts on the postal dataset's first field. It then rejects the window so that click()
        // returns.
        test::whileModal(this, [&] {
            auto* window = qobject_cast<CompoundQueryWindow*>(QApplication::activeModalWidget());
            opened = window != nullptr;
            QVERIFY(window);
            QCOMPARE(window->row(0).field->currentText(), m_data->postal().fieldNames().value(0));
            window->reject();
        });
        m_window->dataPage(PageKind::Postal)->button(QStringLiteral("查询"))->click();
        QVERIFY(opened);
    }

    void listWindowEditsSavesAndBuilds()
    {
        // Opened from the menu on the orders page, the tree it builds is shown on the page.
        m_window->pages()->setCurrentIndex(1);
        test::whileModal(this, [&] {
            auto* opened = qobject_cast<DrillListWindow*>(QApplication::activeModalWidget());
            QVERIFY(opened);
            DrillListWindow& window = *opened;
            QCOMPARE(window.windowTitle(), QStringLiteral("客户列表窗口设置"));
            QCOMPARE(window.allFieldsHeading(), QStringLiteral("收信人数据库所有字段"));
            QCOMPARE(window.allFields()->count(), m_data->orders().fieldNames().size());
            // Selects the field in the all-fields list and presses ← to append it to the ordered
            // list.
            const auto add = [&](const QString& field) {
                window.allFields()->setCurrentItem(window.allFields()->findItems(field, Qt::MatchExactly).value(0));
                buttonIn(window, QStringLiteral("←"))->click();
            };
            add(QStringLiteral("县市"));
            add(QStringLiteral("省市"));
            // Adding 省市 a second time leaves a single entry.
            add(QStringLiteral("省市"));
            QCOMPARE(window.orderedFields(), (QStringList{"县市", "省市"}));
            window.orderList()->setCurrentRow(0);
            // ↑ on the first row cannot move it, and the window shows its SelectField message.
            buttonIn(window, QStringLiteral("↑"))->click();
            QCOMPARE(m_prompter.messages(), QStringList{DrillListWindow::SelectField});
            window.orderList()->setCurrentRow(1);
            // ↓ on the last row changes nothing and shows no second message.
            buttonIn(window, QStringLiteral("↓"))->click();
            QCOMPARE(window.orderedFields(), (QStringList{"县市", "省市"}));
            // ↑ moves 省市 to the top, and the selection follows it to row 0.
            buttonIn(window, QStringLiteral("↑"))->click();
            QCOMPARE(window.orderedFields(), (QStringList{"省市", "县市"}));
            QCOMPARE(window.orderList()->currentRow(), 0);
            test::saveScreenshot(window, QStringLiteral("drill-list-window.png"));
            buttonIn(window, QStringLiteral("保存"))->click();
            buttonIn(window, QStringLiteral("重生列表"))->click();
            // Save and rebuild add no message. The rebuilt orders tree has 广东 at index 1, with two
            // children for its two 县市 values.
            QCOMPARE(m_prompter.messages(), QStringList{DrillListWindow::SelectField});
            QTreeWidget& orders = tree(PageKind::Orders);
            QCOMPARE(orders.topLevelItemCount(), 4);
            QCOMPARE(orders.topLevelItem(1)->text(0), QStringLiteral("广东"));
            QCOMPARE(orders.topLevelItem(1)->childCount(), 2);
            buttonIn(window, QStringLiteral("清空"))->click();
            QCOMPARE(window.orderList()->count(), 0);
            window.orderList()->clearSelection();
            // With the list emptied and nothing selected, → shows a second message.
            buttonIn(window, QStringLiteral("→"))->click();
            QCOMPARE(m_prompter.messages().size(), 2);
            QTest::keyClick(&window, Qt::Key_Escape);
            QVERIFY(!window.isVisible());
        });
        // Opens the drill list window modally, so the callback above runs before trigger returns.
        m_window->action(MainCommand::BuildSearchLists)->trigger();
        // The tree on the page is still populated after the window closes.
        QVERIFY(m_window->queries()->tree(PageKind::Orders)->topLevelItemCount() > 0);
        // A restart loads the same tree; a double-click filters through the wait window.
        start();
        QCOMPARE(tree(PageKind::Orders).topLevelItemCount(), 4);
        // After the restart, 广州 is the first child of 广东 in the tree loaded from the saved list.
        QTreeWidgetItem* guangzhou = tree(PageKind::Orders).topLevelItem(1)->child(0);
        QCOMPARE(guangzhou->text(0), QStringLiteral("广州"));
        m_window->resize(1366, 740);
        m_window->show();
        m_window->pages()->setCurrentIndex(1);
        tree(PageKind::Orders).expandAll();
        bool waited = false;
        // Fires while the wait window's modal loop runs, and records whether that window was
        // active.
        QTimer::singleShot(0, this, [&] { waited = qobject_cast<SearchWaitWindow*>(QApplication::activeModalWidget()); });
        tree(PageKind::Orders).setCurrentItem(guangzhou);
        Q_EMIT tree(PageKind::Orders).itemDoubleClicked(guangzhou, 0);
        QVERIFY(waited);
        // The node's path filters the orders to the two in 广东 and 广州.
        QCOMPARE(m_data->orders().recordCount(), 2);
        QCOMPARE(m_window->statusPanels()->panelText(1), QStringLiteral("当前数据：  广东     广州"));
        QApplication::processEvents();
        test::saveScreenshot(*m_window, QStringLiteral("orders-page-with-tree.png"));
    }

    void refreshAndEditOnSenders()
    {
        // A sender with an empty 单位 gives a tree node whose text is empty.
        m_folder->execOwnData({"INSERT INTO 用户基本资料 (寄件人, 单位) VALUES ('空', '')"});
        m_data->openSenders();
        DrillDown(*m_data, m_prompter).saveList(PageKind::Senders, {"单位"});
        DrillTree& senders = tree(PageKind::Senders);
        // The first context action of the tree is the refresh action, which rebuilds it from the
        // saved 单位 list.
        QAction* refresh = senders.actions().value(0);
        QCOMPARE(refresh->text(), DrillTree::RefreshCaption);
        refresh->trigger();
        QList<QTreeWidgetItem*> empty = senders.findItems(QString(), Qt::MatchExactly);
        QCOMPARE(empty.size(), 1);
        // That node can be edited in place; clicking it finds only the one sender with the empty
        // value.
        QVERIFY(empty[0]->flags() & Qt::ItemIsEditable);
        Q_EMIT senders.itemClicked(empty[0], 0);
        QCOMPARE(m_data->senders().recordCount(), 1);
        // Edited in place, the node finds what its new text names.
        empty[0]->setText(0, QStringLiteral("改"));
        Q_EMIT senders.itemClicked(empty[0], 0);
        // After the rename, the click searches for 改, which no sender has.
        QCOMPARE(m_data->senders().recordCount(), 0);
        QCOMPARE(m_window->statusPanels()->panelText(1), QStringLiteral("当前数据：  改"));
        // The orders tree does not start editing when an already selected item is clicked.
        QVERIFY(!(tree(PageKind::Orders).editTriggers() & QAbstractItemView::SelectedClicked));
    }
};

ZORVEX_TEST_MAIN_FUNCTION(argc, argv)
{
    // Widgets are created, so a full QApplication is needed.
    QApplication app(argc, argv);
    TestQueryWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_query_windows.moc"
