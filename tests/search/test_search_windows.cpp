/*
 * Tests the search bars on each data page, the single-field search dialog, the wait window around
 * an orders-bar search and the yes/no prompt, on a main window started over a SQLite folder of 30
 * generated orders. init gives each case a fresh folder and window, and cleanup destroys the
 * window first. Before pressing Enter, enterOnOrders arms two timers. The zero-delay one inspects
 * the wait window once its modal loop runs, and the five-second one closes the window if it is
 * still open. Remembered-field files are written and read with GbkText to check what a restart
 * shows and what a search stores.
 */
#include "pages/pages_fixture.h"
#include "support/modal_checks.h"
#include "support/screenshot.h"
#include "main_window_start.h"

#include "app/ui/main_window.h"
#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "search/ui/search_bar.h"
#include "search/ui/search_dialog.h"
#include "search/ui/search_wait_window.h"
#include "search/ui/yes_no_prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace zorvex;

// The search bars, the search dialog, the search wait window and the yes/no prompt in the main
// window on a real working folder, with scripted message boxes.
class TestSearchWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PagesFolder> m_folder;
    std::unique_ptr<DataModule> m_data;
    ScriptedPrompter m_prompter;
    std::unique_ptr<MainWindow> m_window;

    void start()
    {
        test::startMainWindow(m_folder->appDir(), m_prompter, m_data, m_window);
    }
    SearchBar& bar(PageKind kind) { return *m_window->searchBar(kind); }

    // Presses Enter in the orders bar; whether a wait window was seen and whether one was still
    // open after five seconds (it is then closed, so the test ends instead of hanging).
    QPair<bool, bool> enterOnOrders()
    {
        bool seen = false, stuck = false;
        // Runs once the wait window's modal loop processes events, so the window is the active
        // modal widget if it was opened at all.
        QTimer::singleShot(0, this, [&] {
            if (auto* wait = qobject_cast<SearchWaitWindow*>(QApplication::activeModalWidget())) {
                seen = true;
                QCOMPARE(wait->windowTitle(), SearchWaitWindow::Caption);
                test::saveScreenshot(*wait, QStringLiteral("search-wait-window.png"));
            }
        });
        QTimer::singleShot(5000, this, [&] {
            if (auto* wait = qobject_cast<SearchWaitWindow*>(QApplication::activeModalWidget())) {
                stuck = true;
                wait->reject();
            }
        });
        QTest::keyClick(bar(PageKind::Orders).textBox(), Qt::Key_Return);
        return {seen, stuck};
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<test::PagesFolder>(test::Engine::Sqlite, 30);
        m_prompter.clear();
        start();
    }
    void cleanup()
    {
        m_window.reset();
        m_data.reset();
        m_folder.reset();
    }

    void ordersBarSearchesInTheWaitWindow()
    {
        m_window->resize(1366, 740);
        m_window->show();
        SearchBar& orders = bar(PageKind::Orders);
        QVERIFY(orders.fieldBox()->findText(QStringLiteral("省市")) >= 0);
        orders.fieldBox()->setEditText(QStringLiteral("省市"));
        orders.textBox()->setText(QStringLiteral("江苏"));
        // Keys other than Enter only type.
        QTest::keyClick(orders.textBox(), Qt::Key_Space);
        QTest::keyClick(orders.textBox(), Qt::Key_Backspace);
        // Space and Backspace leave the grid at all 30 orders.
        QCOMPARE(m_data->orders().recordCount(), 30);
        const auto [seen, stuck] = enterOnOrders();
        QVERIFY(seen);
        QVERIFY(!stuck);
        QCOMPARE(m_prompter.messages(), QStringList());
        // Enter filters the orders to the 10 in 江苏 with no message.
        QCOMPARE(m_data->orders().recordCount(), 10);
        // The count box shows the number found alone until the next move.
        QCOMPARE(m_window->dataPage(PageKind::Orders)->countText(), QStringLiteral("10"));
        m_data->orders().next();
        // After one move, the count box shows position and total.
        QCOMPARE(m_window->dataPage(PageKind::Orders)->countText(), QStringLiteral("2/10"));
        QCOMPARE(m_data->sxrRecCount(), 10);
        // The bar stores its field in the orders' remembered-field file.
        QCOMPARE(GbkText::readFirstLine(m_folder->appDir().path("set/morensearchfield")).value_or(QString()),
                 QStringLiteral("省市"));
        m_window->pages()->setCurrentIndex(1);
        QApplication::processEvents();
        test::saveScreenshot(*m_window, QStringLiteral("orders-after-search.png"));
        // With its search bar each data page still fits a 1366-pixel screen.
        for (PageKind kind : {PageKind::Orders, PageKind::Senders, PageKind::PrintLog, PageKind::Postal})
            QVERIFY(m_window->dataPage(kind)->minimumSizeHint().width() <= 1366);
    }

    void failedSearchClosesTheWaitWindow_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("tableGone");
        QTest::addColumn<QString>("message");
        QTest::newRow("field not listed") << "城市" << false << PageSearch::FieldError;
        // The message from a rejected statement comes from the engine, so its text is not
        // compared, only that exactly one was shown.
        QTest::newRow("statement rejected") << "省市" << true << QString();
    }
    void failedSearchClosesTheWaitWindow()
    {
        QFETCH(QString, field);
        QFETCH(bool, tableGone);
        QFETCH(QString, message);
        if (tableGone)
            m_folder->execOrders({"ALTER TABLE 淘宝订单 RENAME TO 旧订单"});
        bar(PageKind::Orders).fieldBox()->setEditText(field);
        bar(PageKind::Orders).textBox()->setText(QStringLiteral("江苏"));
        const auto [seen, stuck] = enterOnOrders();
        QVERIFY(seen);
        QVERIFY(!stuck);
        QCOMPARE(m_prompter.messages().size(), 1);
        if (!message.isEmpty())
            QCOMPARE(m_prompter.messages().first(), message);
        // The grid keeps what it showed.
        QVERIFY(m_data->orders().isOpen());
        // Either failure leaves the unfiltered 30 orders on the grid.
        QCOMPARE(m_data->orders().recordCount(), 30);
    }

    void otherBarsSearchAtOnce()
    {
        SearchBar& postal = bar(PageKind::Postal);
        postal.fieldBox()->setEditText(QStringLiteral("省市"));
        postal.textBox()->setText(QStringLiteral("上海"));
        // The keypad Enter key also searches, and on the postal page no wait window is involved.
        QTest::keyClick(postal.textBox(), Qt::Key_Enter);
        QCOMPARE(m_data->postal().recordCount(), 1);
        QCOMPARE(m_data->postal().statement().lineTexts(),
                 QStringList({"Select * from  邮政编码", "where 省市 like '%上海%'"}));
        // The postal statement has two spaces after from, and the count box shows the number found
        // alone.
        QCOMPARE(m_data->postRecCount(), 1);
        QCOMPARE(m_window->dataPage(PageKind::Postal)->countText(), QStringLiteral("1"));
    }

    void restartShowsTheRememberedFields()
    {
        // Writes every page's remembered field before restarting, including one the orders table
        // does not have.
        GbkText::writeValue(m_folder->appDir().path("set/morensearchfield"), QStringLiteral("已删字段"));
        GbkText::writeValue(m_folder->appDir().path("set/fxr_morensearchfield"), QStringLiteral("单位"));
        GbkText::writeValue(m_folder->appDir().path("set/print_morensearchfield"), QStringLiteral("收件人"));
        GbkText::writeValue(m_folder->appDir().path("set/post_morensearchfield"), QStringLiteral("县市"));
        start();
        // The bar shows each remembered field even when it is not a field of the page.
        QCOMPARE(bar(PageKind::Orders).fieldBox()->currentText(), QStringLiteral("已删字段"));
        QCOMPARE(bar(PageKind::Senders).fieldBox()->currentText(), QStringLiteral("单位"));
        QCOMPARE(bar(PageKind::PrintLog).fieldBox()->currentText(), QStringLiteral("收件人"));
        QCOMPARE(bar(PageKind::Postal).fieldBox()->currentText(), QStringLiteral("县市"));
        // The orders' field is no longer in the table: the next search says so.
        bar(PageKind::Orders).textBox()->setText(QStringLiteral("江苏"));
        const auto [seen, stuck] = enterOnOrders();
        QVERIFY(seen && !stuck);
        QCOMPARE(m_prompter.messages(), QStringList{PageSearch::FieldError});
    }

    void dialogSearchesAndStaysOpen()
    {
        // Seeds the dialog's own remembered field, which it shows when it opens.
        GbkText::writeValue(m_folder->appDir().path(PageSearch::DialogFieldFile), QStringLiteral("联系人"));
        SearchDialog dialog(*m_data, m_prompter, m_window.get());
        QSignalSpy searched(&dialog, &SearchDialog::searched);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("单项内容查询"));
        QCOMPARE(dialog.fieldBox()->currentText(), QStringLiteral("联系人"));
        QCOMPARE(dialog.fieldBox()->count(), m_data->orders().fieldNames().size());
        dialog.fieldBox()->setEditText(QStringLiteral("省市"));
        dialog.textBox()->setText(QStringLiteral("浙江"));
        // Return searches and the dialog stays open; its count box shows the 10 found.
        QTest::keyClick(dialog.textBox(), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.countBox()->text(), QStringLiteral("10"));
        QCOMPARE(searched.count(), 1);
        QCOMPARE(m_data->orders().statement().lineTexts(),
                 QStringList({"Select * from 淘宝订单", "where 省市 like '%浙江%'"}));
        QCOMPARE(GbkText::readFirstLine(m_folder->appDir().path(PageSearch::DialogFieldFile)).value_or(QString()),
                 QStringLiteral("省市"));
        test::saveScreenshot(dialog, QStringLiteral("search-dialog.png"));
        dialog.fieldBox()->setEditText(QStringLiteral("城市"));
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("查询"))
                button->click();
        }
        QCOMPARE(m_prompter.messages(), QStringList{PageSearch::FieldError});
        // The refused field emits no second searched signal and leaves the 10 records from the
        // earlier search.
        QCOMPARE(searched.count(), 1);
        QCOMPARE(m_data->orders().recordCount(), 10);
    }

    void menuOpensTheDialog()
    {
        bool opened = false;
        test::whileModal(this, [&] {
            auto* dialog = qobject_cast<SearchDialog*>(QApplication::activeModalWidget());
            opened = dialog != nullptr;
            if (dialog)
                dialog->reject();
        });
        // The menu action opens the dialog modally; the callback above rejects it so that trigger
        // returns.
        m_window->action(MainCommand::SearchRecipients)->trigger();
        QVERIFY(opened);
    }

    void yesNoPrompt_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("answer");
        // 是 answers 1, while 否 and closing the prompt both answer 0.
        QTest::newRow("是") << "是" << 1;
        QTest::newRow("否") << "否" << 0;
        QTest::newRow("closed") << "" << 0;
    }
    void yesNoPrompt()
    {
        QFETCH(QString, press);
        QFETCH(int, answer);
        test::whileModal(this, [&] {
            auto* prompt = qobject_cast<YesNoPrompt*>(QApplication::activeModalWidget());
            QVERIFY(prompt);
            QCOMPARE(prompt->windowTitle(), QStringLiteral("提示窗口"));
            QCOMPARE(prompt->label()->text(), QStringLiteral("打印全部标签吗？"));
            // The question is shown in red.
            QCOMPARE(prompt->label()->palette().color(QPalette::WindowText), QColor(Qt::red));
            if (press.isEmpty())
                test::saveScreenshot(*prompt, QStringLiteral("yes-no-prompt.png"));
            if (press == QStringLiteral("是"))
                prompt->yesButton()->click();
            else if (press == QStringLiteral("否"))
                prompt->noButton()->click();
            else
                prompt->close();
        });
        QCOMPARE(YesNoPrompt::ask(m_window.get(), QStringLiteral("打印全部标签吗？")), answer);
    }
};

QTEST_MAIN(TestSearchWindows)
#include "test_search_windows.moc"
