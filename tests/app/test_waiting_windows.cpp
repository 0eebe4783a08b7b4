#include "pages_fixture.h"

#include "app/ui/main_window.h"
#include "app/ui/waiting_dialog.h"
#include "common/prompter.h"
#include "pages/ui/data_page.h"
#include "search/ui/search_bar.h"
#include "search/ui/search_wait_window.h"
#include "storage/data_module.h"
#include "support/modal_checks.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using namespace zorvex;

namespace {

// 淘宝订单 behind a count to two million that SQLite walks on every read: opening it takes about
// a second.
const QString SlowView = QStringLiteral("慢订单");
// A view over a table that is gone: listed, but it cannot be opened.
const QString BrokenView = QStringLiteral("坏视图");

// What the first waiting window painted showed, and what the orders held at that moment.
struct FirstPaint {
    QString windowClass;
    QString caption;
    QString label;
    QString tableOpen;
    int records = -1;
};

// Watches every paint of the application for the first of a waiting window.
class PaintWatch : public QObject {
public:
    PaintWatch(DataModule& data, QString screenshot) : m_data(data), m_screenshot(std::move(screenshot))
    {
        qApp->installEventFilter(this);
    }
    std::optional<FirstPaint> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || seen)
            return false;
        auto* window = qobject_cast<QDialog*>(watched);
        if (!qobject_cast<WaitingDialog*>(window) && !qobject_cast<SearchWaitWindow*>(window))
            return false;
        const QLabel* label = window->findChild<QLabel*>();
        seen = FirstPaint{QString::fromLatin1(window->metaObject()->className()), window->windowTitle(),
                          label ? label->text() : QString(), m_data.currentTableName(),
                          m_data.orders().recordCount()};
        // Queued before the window starts its work, so the picture shows it waiting.
        QTimer::singleShot(0, this, [this, shot = QPointer<QDialog>(window)] {
            if (shot)
                test::saveScreenshot(*shot, m_screenshot);
        });
        return false;
    }

private:
    DataModule& m_data;
    QString m_screenshot;
};

// Remembers which modal window was open when each message was shown.
class WatchingPrompter : public ScriptedPrompter {
public:
    void message(const QString& text) override
    {
        modalAtMessage.append(QApplication::activeModalWidget());
        ScriptedPrompter::message(text);
    }
    QList<QPointer<QWidget>> modalAtMessage;
};

} // namespace

// The waiting window of a table open and the search wait window in the main window, on a table
// that takes about a second to read: each is on screen before the work starts and gone after it.
class TestWaitingWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PagesFolder> m_folder;
    std::unique_ptr<DataModule> m_data;
    WatchingPrompter m_prompter;
    std::unique_ptr<MainWindow> m_window;

    DataPage& orders() { return *m_window->dataPage(DataPage::Kind::Orders); }

    // A click on `table` in the orders page's table list.
    void clickTable(const QString& table)
    {
        QListWidget* list = orders().tableList();
        const auto items = list->findItems(table, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(table));
        list->scrollToItem(items.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<test::PagesFolder>(test::Engine::Sqlite, 30);
        m_folder->execOrders({
            QStringLiteral("CREATE VIEW %1 AS SELECT * FROM 淘宝订单 WHERE (WITH RECURSIVE n(i) AS "
                           "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000000) SELECT count(*) FROM n) > 0")
                .arg(SlowView),
            QStringLiteral("CREATE TABLE 旧表 (联系人 varchar(20))"),
            QStringLiteral("CREATE VIEW %1 AS SELECT * FROM 旧表").arg(BrokenView),
            QStringLiteral("DROP TABLE 旧表"),
        });
        m_data = std::make_unique<DataModule>(m_folder->appDir());
        MainWindow::Options options;
        options.showStartTip = false;
        m_window = std::make_unique<MainWindow>(*m_data, m_prompter, options);
        QCOMPARE(m_window->runStartupSequence(), QStringList());
        m_prompter.clear();
        m_prompter.modalAtMessage.clear();
        m_window->resize(1366, 740);
        m_window->show();
        m_window->pages()->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QCOMPARE(m_data->currentTableName(), QStringLiteral("淘宝订单"));
        QCOMPARE(m_data->orders().recordCount(), 30);
    }
    void cleanup()
    {
        m_window.reset();
        m_data.reset();
        m_folder.reset();
    }

    void tableOpenShowsTheWaitingWindow_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("openAfter");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("slow view") << SlowView << false << SlowView << QStringList();
        // Escape at once cannot end the window before the open has run.
        QTest::newRow("slow view, Escape") << SlowView << true << SlowView << QStringList();
        QTest::newRow("view that cannot open") << BrokenView << false << QStringLiteral("淘宝订单")
                                               << QStringList{QStringLiteral("不能打开表文件！")};
    }
    void tableOpenShowsTheWaitingWindow()
    {
        QFETCH(QString, table);
        QFETCH(bool, escape);
        QFETCH(QString, openAfter);
        QFETCH(QStringList, messages);
        PaintWatch watch(*m_data, QStringLiteral("waiting-window.png"));
        if (escape) {
            test::whileModal(this, [] {
                QVERIFY(qobject_cast<WaitingDialog*>(QApplication::activeModalWidget()));
                QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
            });
        }
        clickTable(table);
        // Painted while the old table was still the one open.
        QVERIFY(watch.seen);
        QCOMPARE(watch.seen->windowClass, QStringLiteral("zorvex::WaitingDialog"));
        QCOMPARE(watch.seen->caption, QStringLiteral("提示"));
        QCOMPARE(watch.seen->label, QStringLiteral("正在打开数据库文件，请稍候......"));
        QCOMPARE(watch.seen->tableOpen, QStringLiteral("淘宝订单"));
        QCOMPARE(watch.seen->records, 30);
        // Closed once the open has ended, before any message.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(m_prompter.shown(), messages);
        for (const QPointer<QWidget>& modal : std::as_const(m_prompter.modalAtMessage))
            QCOMPARE(modal.data(), nullptr);
        QCOMPARE(m_data->currentTableName(), openAfter);
        QVERIFY(m_data->orders().isOpen());
        QCOMPARE(m_data->orders().recordCount(), 30);
    }

    void searchShowsTheSearchWaitWindow()
    {
        clickTable(SlowView);
        QCOMPARE(m_data->currentTableName(), SlowView);
        SearchBar& bar = *m_window->searchBar(DataPage::Kind::Orders);
        bar.fieldBox()->setEditText(QStringLiteral("省市"));
        bar.textBox()->setText(QStringLiteral("江苏"));
        PaintWatch watch(*m_data, QStringLiteral("search-wait-window-slow.png"));
        // Escape at once cannot end the window before the search has run.
        test::whileModal(this, [] {
            QVERIFY(qobject_cast<SearchWaitWindow*>(QApplication::activeModalWidget()));
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
        });
        QTest::keyClick(bar.textBox(), Qt::Key_Return);
        QVERIFY(watch.seen);
        QCOMPARE(watch.seen->windowClass, QStringLiteral("zorvex::SearchWaitWindow"));
        QCOMPARE(watch.seen->caption, QStringLiteral("提示"));
        QCOMPARE(watch.seen->label, QStringLiteral("正在查询数据，请稍候......."));
        // Painted before the search replaced the 30 rows with the 10 found.
        QCOMPARE(watch.seen->records, 30);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(m_prompter.shown(), QStringList());
        QCOMPARE(m_data->orders().recordCount(), 10);
        QCOMPARE(orders().countText(), QStringLiteral("10"));
    }
};

QTEST_MAIN(TestWaitingWindows)
#include "test_waiting_windows.moc"
