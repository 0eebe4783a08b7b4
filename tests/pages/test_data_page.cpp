/*
 * Drives the four data pages and the PagesController toolbar commands headless against a
 * PagesFolder seeded with 100,000 orders, rebuilt fresh for every test so deletes and edits never
 * leak between tests. Each init builds a tab widget whose tab 0 is a plain template page, followed
 * by one DataPage per PageKind, then wires the actions into a controller. The ScriptedPrompter
 * stands in for the user: answers are queued before the command that asks, and shown() lists every
 * question and message in order. buildPrototype runs once per class, so each folder copies the
 * generated orders instead of regenerating them.
 */
#include "pages_fixture.h"

#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "pages/dataset_table_model.h"
#include "pages/ui/data_page.h"
#include "pages/ui/pages_controller.h"
#include "pages/ui/record_grid.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>

using namespace zorvex;

// The four data pages and their toolbar commands, driven headless with scripted answers.
// On both engines: on PostgreSQL the order tables are on the server, everything else local.
class TestDataPage : public QObject {
    Q_OBJECT
public:
    // One instance runs per engine; the engine is fixed for every test in it.
    explicit TestDataPage(test::Engine engine) : m_engine(engine) {}

private:
    test::Engine m_engine;
    std::unique_ptr<test::PagesFolder> m_folder;
    // Cleared in init, so shown() only holds what the current test triggered.
    ScriptedPrompter m_prompter;
    std::unique_ptr<QTabWidget> m_tabs;
    // page() indexes this list by int(PageKind), so init must append the pages in the enum's
    // order.
    QList<DataPage*> m_pages;
    PageActions m_actions;
    // Parented to m_tabs, so it is destroyed with the tab widget in cleanup.
    PagesController* m_controller = nullptr;

    DataModule& data() { return m_folder->data(); }
    DataPage* page(PageKind kind) { return m_pages[int(kind)]; }
    // Selects whole rows from column 0 to the last column; ClearAndSelect drops any earlier
    // selection. Rows are model rows, counted from 0.
    void select(DataPage* p, const QList<int>& rows)
    {
        QItemSelection selection;
        for (int row : rows)
            selection.select(p->model()->index(row, 0), p->model()->index(row, p->model()->columnCount() - 1));
        p->grid()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    bool isStored(RowKey key) { return m_folder->isStored(QStringLiteral("淘宝订单"), key); }
    // Layouts can hide or reorder fields, so the model column of a field is searched for by name;
    // -1 when the field has no column.
    int columnOf(DataPage* p, const QString& field)
    {
        for (int c = 0; c < p->model()->columnCount(); ++c) {
            if (p->model()->fieldAt(c) == field)
                return c;
        }
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        ZORVEX_SKIP_UNLESS_ENGINE(m_engine);
        test::PagesFolder::buildPrototype(m_engine);
    }
    void cleanupTestCase()
    {
        test::PagesFolder::dropPrototype();
    }
    void init()
    {
        // A new folder per test means row counts such as 100000 always start from the seeded data.
        m_folder = std::make_unique<test::PagesFolder>(m_engine);
        m_prompter.clear();
        m_tabs = std::make_unique<QTabWidget>();
        // The template tab takes index 0, so a data page sits at tab int(kind) + 1: 1 is orders, 2
        // senders, 4 postal codes.
        m_tabs->addTab(new QWidget, QStringLiteral("快递单设置"));
        m_pages.clear();
        for (PageKind kind : {PageKind::Orders, PageKind::Senders, PageKind::PrintLog, PageKind::Postal}) {
            m_pages.append(new DataPage(kind, data(), m_prompter));
            m_tabs->addTab(m_pages.last(), QString());
        }
        // Pointers to every action member, so a single loop creates them all, each parented to the
        // tab widget.
        QAction** slots[] = {&m_actions.toggleEntryPanel, &m_actions.showAll, &m_actions.readOnly, &m_actions.editable,
                             &m_actions.alignLeft, &m_actions.alignCenter, &m_actions.alignRight,
                             &m_actions.sortAscending, &m_actions.sortDescending, &m_actions.clearAll,
                             &m_actions.averageColumnWidths, &m_actions.deleteGridLayout};
        for (QAction** slot : slots)
            *slot = new QAction(m_tabs.get());
        // The controller receives the filled PageActions, so the actions must exist before this
        // line.
        m_controller = new PagesController(*m_tabs, m_pages, m_actions, m_tabs.get());
        m_tabs->resize(1200, 800);
        m_tabs->show();
        // Starts on the orders page and reports the order table as opened, the same call later
        // tests use to reapply a saved layout.
        m_tabs->setCurrentIndex(1);
        m_controller->orderTableOpened();
    }
    void cleanup()
    {
        // The pages were built on data(), which lives in m_folder, so the widgets are destroyed
        // before the folder.
        m_tabs.reset();
        m_folder.reset();
    }

    void deleteConfirmationNamesTheSelection_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteConfirmationNamesTheSelection()
    {
        QFETCH(bool, confirmed);
        DataPage* orders = page(PageKind::Orders);
        // Keys are taken before the delete because rows shift once records are removed; row 90000
        // lies far from rows 5 and 6.
        const QList<RowKey> doomed = {orders->dataset().keyAt(5), orders->dataset().keyAt(6), orders->dataset().keyAt(90000)};
        select(orders, {5, 6, 90000});
        m_prompter.queueConfirm(confirmed);
        orders->button(QStringLiteral("删除"))->click();
        // The question names the selection size, 3, not the current record.
        QCOMPARE(m_prompter.shown(), QStringList({"删除选中的3条记录？"}));
        // Confirmed: 100000 - 3 = 99997 rows remain in the table and the dataset; refused: all
        // 100000 stay.
        QCOMPARE(m_folder->countRows("淘宝订单"), confirmed ? 99997 : 100000);
        QCOMPARE(orders->dataset().recordCount(), confirmed ? 99997 : 100000);
        for (RowKey key : doomed)
            QCOMPARE(isStored(key), !confirmed);
        // Expected in both cases: the current position is 1, and the figure after the slash stays
        // 100000 even when the dataset holds 99997.
        QCOMPARE(orders->countText(), QStringLiteral("1/100000"));
    }

    void singleRowPagesAskForTheCurrentRecord()
    {
        DataPage* postal = page(PageKind::Postal);
        // Three rows are selected, yet this page deletes only the current record: 3 rows become 2.
        select(postal, {0, 1, 2});
        m_prompter.queueConfirm(true);
        postal->deleteRecords();
        QCOMPARE(m_prompter.shown(), QStringList({"删除当前记录？"}));
        QCOMPARE(postal->dataset().recordCount(), 2);
    }

    void emptyPageSaysSoAfterTheQuestion()
    {
        DataPage* log = page(PageKind::PrintLog);
        // The table is emptied behind the dataset's back, so it is reopened to see zero rows.
        m_folder->execPrintLog({"DELETE FROM 打印记录"});
        log->dataset().open();
        m_prompter.queueConfirm(true);
        log->deleteRecords();
        // The question still comes first; the "no data" message only follows a yes.
        QCOMPARE(m_prompter.shown(), QStringList({"删除当前记录？", "无数据可删除！"}));
    }

    void ctrlDeleteInThePrintLogAsks()
    {
        DataPage* log = page(PageKind::PrintLog);
        // The page must be current and its grid focused for Ctrl+Delete to reach it.
        m_tabs->setCurrentWidget(log);
        log->grid()->setFocus();
        // A refusal keeps all 3 rows; the second press is accepted and leaves 2.
        m_prompter.queueConfirm(false);
        QTest::keyClick(log->grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(m_prompter.shown(), QStringList({"删除当前记录？"}));
        QCOMPARE(log->dataset().recordCount(), 3);
        m_prompter.queueConfirm(true);
        QTest::keyClick(log->grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(log->dataset().recordCount(), 2);
    }

    void countBoxFollowsTheRecordAndTheSortShowsTheCountAlone()
    {
        DataPage* orders = page(PageKind::Orders);
        // Records every count text the page emits, so the mirrored text can be checked after
        // last().
        QSignalSpy mirrored(orders, &DataPage::countTextChanged);
        orders->dataset().last();
        QCOMPARE(orders->countText(), QStringLiteral("100000/100000"));
        // The grid's current row follows the record: record 100000 is model row 99999.
        QCOMPARE(orders->grid()->currentIndex().row(), 99999);
        QCOMPARE(mirrored.last().first().toString(), QStringLiteral("100000/100000"));
        orders->dataset().prior();
        QCOMPARE(orders->countText(), QStringLiteral("99999/100000"));

        // The current cell's column picks the sort field.
        orders->grid()->setCurrentIndex(orders->model()->index(0, columnOf(orders, "联系人")));
        m_actions.sortDescending->trigger();
        // The sort appends its clause as the last line of the dataset's statement.
        QCOMPARE(orders->dataset().statement().lineTexts().last(), QStringLiteral("order by 联系人 DESC"));
        // Right after a sort the box shows the total alone. Descending text order puts 客户99999
        // first, because '9' sorts above '1' in 客户100000.
        QCOMPARE(orders->countText(), QStringLiteral("100000"));
        QCOMPARE(orders->dataset().value("联系人").toString(), QStringLiteral("客户99999"));
        orders->dataset().next();
        QCOMPARE(orders->countText(), QStringLiteral("2/100000"));
    }

    void layoutsRoundTripThroughTheSaveCommand()
    {
        DataPage* orders = page(PageKind::Orders);
        const int city = columnOf(orders, "省市");
        orders->grid()->setCurrentIndex(orders->model()->index(0, city));
        m_actions.alignRight->trigger();
        // Right alignment and width 77 are the two settings the saved line must carry.
        orders->grid()->horizontalHeader()->resizeSection(city, 77);
        m_controller->saveLayouts();
        for (DataPage* p : m_pages)
            QVERIFY2(QFile::exists(p->layoutPath()), qPrintable(p->layoutPath()));
        const QStringList lines = GbkText::readLines(orders->layoutPath());
        QCOMPARE(lines.size(), orders->model()->columnCount());
        // One tab-separated line per column: field, width, caption, 1 for shown, alignment.
        QCOMPARE(lines[city], QStringLiteral("省市\t77\t省市\t1\tright"));

        // Back from the file after a table opening: the widths are sized anew, the rest stays.
        orders->model()->setDefaultColumns();
        // Columns were reset to defaults first, so the right alignment can only come back from the
        // layout file.
        m_controller->orderTableOpened();
        QCOMPARE(orders->model()->columns()[city].alignment, ColumnAlignment::Right);

        // On the template page nothing is deleted; on a data page its own file goes.
        m_tabs->setCurrentIndex(0);
        // Tab 0 is the template page: the command deletes no page's file there.
        m_actions.deleteGridLayout->trigger();
        for (DataPage* p : m_pages)
            QVERIFY(QFile::exists(p->layoutPath()));
        m_tabs->setCurrentWidget(orders);
        m_actions.deleteGridLayout->trigger();
        QVERIFY(!QFile::exists(orders->layoutPath()));
        QVERIFY(QFile::exists(page(PageKind::Senders)->layoutPath()));
        // Deleting the file also returns the orders columns to their default left alignment.
        QCOMPARE(orders->model()->columns()[city].alignment, ColumnAlignment::Left);
    }

    void ordersLayoutNamingAMissingFieldIsIgnoredAndSized()
    {
        DataPage* orders = page(PageKind::Orders);
        // The second line names a field the table lacks.
        GbkText::writeLines(orders->layoutPath(), {"联系人\t200\t联系人\t1\tleft", "不存在\t90\t不存在\t1\tleft"});
        m_controller->orderTableOpened();
        // With that line present, the model falls back to one column per table field, and the file
        // stays on disk.
        QCOMPARE(orders->model()->columnCount(), orders->dataset().fields().size());
        // 收 holds "收": 2 bytes, under a 2-byte name, gives the minimum.
        QCOMPARE(orders->grid()->horizontalHeader()->sectionSize(columnOf(orders, "收")), 32);
        QVERIFY(QFile::exists(orders->layoutPath()));

        // Both fields exist this time, so exactly these two columns are used: the third entry
        // becomes the header text, and the 0 hides 省市.
        GbkText::writeLines(orders->layoutPath(), {"联系人\t200\t姓名\t1\tleft", "省市\t90\t省市\t0\tcenter"});
        m_controller->orderTableOpened();
        QCOMPARE(orders->model()->columnCount(), 2);
        QCOMPARE(orders->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("姓名"));
        QVERIFY(orders->grid()->horizontalHeader()->isSectionHidden(1));
    }

    void pageSwitchingEnablesTheDataPageCommands()
    {
        // On the template page the data-page commands are off, but 显示全部 stays available.
        m_tabs->setCurrentIndex(0);
        QVERIFY(!m_actions.sortAscending->isEnabled());
        QVERIFY(!m_actions.toggleEntryPanel->isEnabled());
        QVERIFY(!m_actions.readOnly->isEnabled());
        QVERIFY(m_actions.showAll->isEnabled());
        m_tabs->setCurrentIndex(2);
        QVERIFY(m_actions.sortAscending->isEnabled());
        QVERIFY(m_actions.toggleEntryPanel->isEnabled());
        // Postal codes take alignment commands but have no entry panel.
        m_tabs->setCurrentIndex(4);
        QVERIFY(m_actions.alignCenter->isEnabled());
        QVERIFY(!m_actions.toggleEntryPanel->isEnabled());
    }

    void readOnlyStopsGridEditsButNotTheButtons()
    {
        DataPage* orders = page(PageKind::Orders);
        // Read-only and editable behave as an exclusive pair.
        m_actions.readOnly->trigger();
        QVERIFY(m_actions.readOnly->isChecked());
        QVERIFY(!m_actions.editable->isChecked());
        for (DataPage* p : m_pages)
            QVERIFY(!(p->model()->flags(p->model()->index(0, 0)) & Qt::ItemIsEditable));

        // Read-only governs grid editing only; the 添加 button still starts a record.
        orders->button(QStringLiteral("添加"))->click();
        // The new record is a row of the grid (there is no entry panel to type it in).
        QVERIFY(orders->isGridShown());
        // insertRow() reports the model row of the pending new record: 100000, just after rows 0
        // to 99999. It returns -1 when no record is pending.
        QCOMPARE(orders->model()->insertRow(), 100000);
        QVERIFY(!(orders->model()->flags(orders->model()->index(100000, 0)) & Qt::ItemIsEditable));
        QCOMPARE(orders->dataset().state(), Dataset::State::Insert);
        QCOMPARE(orders->dataset().value("收").toString(), QStringLiteral("收"));
        // New-record defaults: 收 gets its own name, and 商函编号 gets the seven-digit counter value.
        QCOMPARE(orders->dataset().value("商函编号").toString(), QStringLiteral("0000001"));
        orders->button(QStringLiteral("保存"))->click();
        QCOMPARE(m_folder->countRows("淘宝订单"), 100001);
        // The position is the new record, 100001; the figure after the slash keeps the count the
        // table was opened with.
        QCOMPARE(orders->countText(), QStringLiteral("100001/100000"));
        // Saving ran the before-save rule that marks 服务类型 with √.
        QCOMPARE(orders->dataset().value("服务类型").toString(), QStringLiteral("√"));
        QVERIFY(orders->isGridShown());
        QCOMPARE(orders->model()->insertRow(), -1);

        m_actions.editable->trigger();
        QVERIFY(orders->model()->flags(orders->model()->index(0, 0)) & Qt::ItemIsEditable);
        // Senders are never edited in the grid.
        DataPage* senders = page(PageKind::Senders);
        // This holds even after editable was switched back on.
        QVERIFY(!(senders->model()->flags(senders->model()->index(0, 0)) & Qt::ItemIsEditable));
    }

    void addShowsANewRowTypedInPlace_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("orders") << int(PageKind::Orders);
        QTest::newRow("senders") << int(PageKind::Senders);
        QTest::newRow("print log") << int(PageKind::PrintLog);
        QTest::newRow("postal codes") << int(PageKind::Postal);
    }
    void addShowsANewRowTypedInPlace()
    {
        QFETCH(int, kind);
        DataPage* p = page(PageKind(kind));
        m_tabs->setCurrentWidget(p);
        Dataset& d = p->dataset();
        // Counts through the page's own dialect, database and statement, so the figure is correct
        // whether the table is local or on the server.
        const auto stored = [&d] { return int(d.dialect()->countRows(d.database(), d.statement())); };
        const int before = stored();
        QCOMPARE(p->model()->rowCount(), before);

        // 添加 then 取消: a row comes and goes, nothing is stored.
        p->button(QStringLiteral("添加"))->click();
        QVERIFY(p->isGridShown());
        QCOMPARE(p->model()->insertRow(), before);
        QCOMPARE(p->model()->rowCount(), before + 1);
        QCOMPARE(p->grid()->currentIndex().row(), before);
        QVERIFY(p->model()->flags(p->grid()->currentIndex()) & Qt::ItemIsEditable);
        p->button(QStringLiteral("取消"))->click();
        // Cancelling a fresh row asks nothing; any prompt text is joined into the failure message.
        QVERIFY2(m_prompter.shown().isEmpty(), qPrintable(m_prompter.shown().join(QLatin1Char(124))));
        QCOMPARE(d.state(), Dataset::State::Browse);
        QCOMPARE(d.recordCount(), before);
        QCOMPARE(p->model()->insertRow(), -1);
        QCOMPARE(p->model()->rowCount(), before);
        QCOMPARE(stored(), before);

        // A new row left without a value typed is dropped, not saved as a row of blanks.
        p->button(QStringLiteral("添加"))->click();
        // Leaving the blank new row for row 0 drops it, with no save and no prompt.
        p->grid()->setCurrentIndex(p->model()->index(0, 0));
        QCOMPARE(d.state(), Dataset::State::Browse);
        QCOMPARE(p->model()->rowCount(), before);
        QCOMPARE(stored(), before);

        // 添加, typing in the grid's editor, 保存: exactly that row is added.
        p->button(QStringLiteral("添加"))->click();
        const QModelIndex cell = p->grid()->currentIndex();
        // Flushes deferred deletes so editors closed earlier are gone and findChildren sees only
        // the new row's editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // editors closed before
        const auto editors = p->grid()->viewport()->findChildren<QLineEdit*>();
        QCOMPARE(editors.size(), 1);
        QLineEdit* editor = editors.first();
        editor->selectAll();
        // Leading zeros test that the typed text reaches the model unchanged.
        QTest::keyClicks(editor, QStringLiteral("00123"));
        QCOMPARE(editor->text(), QStringLiteral("00123"));
        // What Enter or leaving the cell does: the view takes the editor's text into the model.
        QVERIFY(QMetaObject::invokeMethod(p->grid(), "commitData", Q_ARG(QWidget*, editor)));
        QCOMPARE(p->model()->data(cell).toString(), QStringLiteral("00123"));
        // Optional screenshot of the orders case, taken only when ZORVEX_SHOTS names a folder.
        if (qEnvironmentVariableIsSet("ZORVEX_SHOTS") && kind == int(PageKind::Orders)) {
            m_tabs->resize(1366, 768);
            QCoreApplication::processEvents();
            p->grid()->scrollTo(cell);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents(); // the rows around it are read from the event loop
            m_tabs->grab().save(qEnvironmentVariable("ZORVEX_SHOTS") + QStringLiteral("/add_new_row.png"));
        }
        p->button(QStringLiteral("保存"))->click();
        QCOMPARE(stored(), before + 1);
        QCOMPARE(p->model()->rowCount(), before + 1);
        // The new row is read back at index `before`. The model column is mapped to its dataset
        // field index because column order can differ from field order.
        QCOMPARE(d.rowValues(before).value(cell.column() < 0 ? 0 : d.fieldIndex(p->model()->fieldAt(cell.column()))).toString(),
                 QStringLiteral("00123"));
        QVERIFY(m_prompter.shown().isEmpty());
    }

    void saveOnABrowsedRecordRunsTheSaveRules()
    {
        DataPage* orders = page(PageKind::Orders);
        // The record is only browsed, not edited; saveRecord still applies the save rules without
        // prompting and sets 付费指示 to √.
        orders->dataset().moveToRow(41);
        orders->saveRecord();
        QVERIFY(m_prompter.shown().isEmpty());
        QCOMPARE(orders->dataset().rowValues(41).value(orders->dataset().fieldIndex("付费指示")).toString(),
                 QStringLiteral("√"));
    }

    void clearCommandActsOnTheActivePage()
    {
        m_tabs->setCurrentWidget(page(PageKind::Senders));
        m_prompter.queueConfirm(true);
        // The command acts on the current page only: senders are emptied after the warning, and
        // the 100000 orders are untouched.
        m_actions.clearAll->trigger();
        QCOMPARE(m_prompter.shown(), QStringList({"此操作将丢失所有显示的数据！"}));
        QCOMPARE(page(PageKind::Senders)->dataset().recordCount(), 0);
        QCOMPARE(m_folder->countRows("淘宝订单"), 100000);
    }
};

ZORVEX_TEST_MAIN_FUNCTION(argc, argv)
{
    // Widgets need a QApplication; execOnEngines runs the test class once per engine.
    QApplication app(argc, argv);
    return test::execOnEngines<TestDataPage>(argc, argv);
}
#include "test_data_page.moc"
