/*
 * Runs only against a PostgreSQL test server, and initTestCase skips the whole case when the test
 * support reports none available. init builds a folder with 30 orders and writes sqlon.dat and
 * sql.dat so that DataModule opens in server mode. It then shows the orders page, and cleanup
 * destroys the window, the data module and the folder in that order. Each row of actions_data
 * names one action that act performs on the orders page. Both tests first end the window's backend
 * with terminateSession, and the second also points the connection at a dead port. They then check
 * either that act reconnected without a word or that it produced one message while the page kept
 * its data.
 */
#include "pages/pages_fixture.h"
#include "support/modal_checks.h"
#include "support/screenshot.h"
#include "support/typing.h"

#include "app/ui/dialog_prompter.h"
#include "app/ui/main_window.h"
#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "pages/dataset_table_model.h"
#include "pages/ui/data_page.h"
#include "pages/ui/record_grid.h"
#include "search/ui/search_bar.h"
#include "storage/server_connection.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

using namespace zorvex;

// A shop in server mode whose server session ends under it (pg_terminate_backend, as a network
// loss or a server restart): the next action of any kind connects again and works; when the
// server cannot be reached, one Chinese message names it, and the page keeps what it showed.
class TestLostServer : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PagesFolder> m_folder;
    std::unique_ptr<DataModule> m_data;
    ScriptedPrompter m_prompter;
    std::unique_ptr<MainWindow> m_window;

    DataPage& orders() { return *m_window->dataPage(PageKind::Orders); }
    // The window's server connection is the one behind the orders dataset.
    QSqlDatabase windowConnection() { return m_data->orders().database(); }

    // Ends the session behind the window's server connection.
    void terminateSession()
    {
        // The backend's process id is read over the window's own connection. finish() then
        // releases that result before the session is ended.
        QSqlQuery pid(windowConnection());
        QVERIFY(pid.exec(QStringLiteral("SELECT pg_backend_pid()")) && pid.next());
        const qint64 backend = pid.value(0).toLongLong();
        pid.finish();
        // pg_terminate_backend is issued from the folder's separate connection, because the
        // session being ended cannot end itself and still report back.
        QSqlQuery kill(m_folder->orderDatabase());
        QVERIFY(kill.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(backend)));
    }

    // The server no longer answers where the window connects: a port nobody listens on, and
    // a password, which no message may show.
    void serverUnreachable()
    {
        // Copies of QSqlDatabase share one named connection, so setting these values here changes
        // what the window uses on its next reconnect.
        QSqlDatabase db = windowConnection();
        db.setPassword(QStringLiteral("geheim-kennwort"));
        db.setPort(1);
    }

    void act(const QString& action)
    {
        if (action == "table click") {
            // The signal is emitted directly on the first table item, as a click would emit it,
            // without moving the mouse.
            Q_EMIT orders().tableList()->itemClicked(orders().tableList()->item(0));
        } else if (action == "add") {
            orders().button(QStringLiteral("添加"))->click();
        } else if (action == "grid edit") {
            RecordGrid& grid = *orders().grid();
            // Finds the column whose field is 地址; if several match, the last one wins.
            int column = -1;
            for (int c = 0; c < orders().model()->columnCount(); ++c) {
                if (orders().model()->fieldAt(c) == QStringLiteral("地址"))
                    column = c;
            }
            QVERIFY(column >= 0);
            const QModelIndex cell = orders().model()->index(2, column);
            grid.setCurrentIndex(cell);
            grid.edit(cell);
            auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
            QVERIFY(editor);
            editor->selectAll();
            test::typeText(editor, QStringLiteral("南京路"));
            // Return commits the edit, which is what sends the new value towards the server.
            QTest::keyClick(editor, Qt::Key_Return);
            // The view commits and closes the editor from the event loop.
            QTRY_VERIFY(!grid.indexWidget(cell));
        } else if (action == "search") {
            SearchBar& bar = *m_window->searchBar(PageKind::Orders);
            // Searches the 省市 field for 江苏, which matches 10 of the 30 orders in
            // nextActionConnectsAgain.
            bar.fieldBox()->setEditText(QStringLiteral("省市"));
            bar.textBox()->setText(QStringLiteral("江苏"));
            QTest::keyClick(bar.textBox(), Qt::Key_Return);
        } else {
            QFAIL(qPrintable("no such action " + action));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString reason = test::EngineDatabase::unavailableReason(test::Engine::Postgres);
        // A non-empty reason means no usable server, so every test in the case is skipped.
        if (!reason.isEmpty())
            QSKIP(qPrintable(reason));
    }
    void init()
    {
        m_folder = std::make_unique<test::PagesFolder>(test::Engine::Postgres, 30);
        // sqlon.dat set to "1" and sql.dat holding the connection string put DataModule into
        // server mode, which the check after startup confirms.
        GbkText::writeValue(m_folder->appDir().path(QStringLiteral("sqlon.dat")), QStringLiteral("1"));
        GbkText::writeValue(m_folder->appDir().path(QStringLiteral("sql.dat")), m_folder->serverConnectionString());
        m_data = std::make_unique<DataModule>(m_folder->appDir());
        MainWindow::Options options;
        options.showStartTip = false;
        m_window = std::make_unique<MainWindow>(*m_data, m_prompter, options);
        // An empty list means startup reported no problems.
        QCOMPARE(m_window->runStartupSequence(), QStringList());
        QVERIFY(m_data->isServerMode());
        m_prompter.clear();
        m_window->resize(1366, 740);
        m_window->show();
        m_window->pages()->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QCOMPARE(m_data->orders().recordCount(), 30);
    }
    void cleanup()
    {
        m_window.reset();
        m_data.reset();
        m_folder.reset();
    }

    void actions_data()
    {
        QTest::addColumn<QString>("action");
        for (const char* action : {"table click", "add", "grid edit", "search"})
            QTest::newRow(action) << QString::fromLatin1(action);
    }

    // Both tests reuse the same four action rows.
    void nextActionConnectsAgain_data() { actions_data(); }
    void nextActionConnectsAgain()
    {
        QFETCH(QString, action);
        terminateSession();
        act(action);
        QVERIFY2(m_prompter.messages().isEmpty(), qPrintable(m_prompter.messages().join(u'\n')));
        // After the action, the connection is no longer flagged as lost, so the action reconnected
        // without any message.
        QVERIFY(!m_data->orders().dialect()->isConnectionLost(windowConnection()));
        if (action == "table click") {
            QCOMPARE(m_data->orders().recordCount(), 30);
        } else if (action == "add") {
            QCOMPARE(m_data->orders().state(), Dataset::State::Insert);
            // A new record gets the first 商函编号 in the sequence, 0000001, which shows the insert
            // reached the server after reconnecting.
            QCOMPARE(m_data->orders().value(QStringLiteral("商函编号")).toString(), QStringLiteral("0000001"));
        } else if (action == "grid edit") {
            QCOMPARE(m_folder->storedText(QStringLiteral("淘宝订单"), m_data->orders().keyAt(2), QStringLiteral("地址")),
                     QStringLiteral("南京路"));
        } else {
            QCOMPARE(m_data->orders().recordCount(), 10);
        }
    }

    void unreachableServerIsNamedOnce_data() { actions_data(); }
    void unreachableServerIsNamedOnce()
    {
        QFETCH(QString, action);
        // The address shown in row 2 is saved before the connection breaks, so it can be compared
        // with what the page shows afterwards.
        const QString shown = m_data->orders().rowValues(2).value(m_data->orders().fieldIndex(QStringLiteral("地址"))).toString();
        // When the connection has no database name, the name falls back to PGDATABASE, so the
        // message check still has one to look for.
        const QString database = windowConnection().databaseName().isEmpty() ? qEnvironmentVariable("PGDATABASE")
                                                                             : windowConnection().databaseName();
        QVERIFY(!database.isEmpty());
        terminateSession();
        serverUnreachable();
        act(action);
        QCOMPARE(m_prompter.messages().size(), 1);
        const QString message = m_prompter.messages().first();
        // The text must equal exactly what connectionLostMessage builds for this connection.
        QCOMPARE(message, connectionLostMessage(windowConnection()));
        QVERIFY2(message.startsWith(QStringLiteral("与服务器 ")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral(" 上的数据库 ") + database + QStringLiteral(" 的连接已断开")), qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral("重新连接没有成功，页面保留已显示的数据。")), qPrintable(message));
        QVERIFY(!message.contains(QStringLiteral("geheim")));
        if (const QString password = qEnvironmentVariable("PGPASSWORD"); !password.isEmpty())
            QVERIFY(!message.contains(password));
        // No raw server error text such as FATAL may reach the clerk.
        QVERIFY(!message.contains(QStringLiteral("FATAL")));
        // The page shows what it showed, on the table it showed.
        QCOMPARE(m_data->orders().recordCount(), 30);
        QCOMPARE(m_data->currentTableName(), QStringLiteral("淘宝订单"));
        QCOMPARE(orders().tableList()->currentItem()->text(), QStringLiteral("淘宝订单"));
        // After a grid edit the cell shows the typed text even though storing it failed. Every
        // other action leaves the value that was shown before.
        QCOMPARE(orders().model()->data(orders().model()->index(2, m_data->orders().fieldIndex(QStringLiteral("地址")))).toString(),
                 action == "grid edit" ? QStringLiteral("南京路") : shown);

        // Only the search row shows the message in a real dialog, so the screenshots are taken
        // once.
        if (action == "search") {
            test::whileModal(this, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                test::saveScreenshot(*box, QStringLiteral("lost-server-message.png"));
                if (QTest::qWaitForWindowExposed(box))
                    QTest::qWait(300); // painted before the screen is taken
                test::saveScreenGrab(QStringLiteral("lost-server-screen.png"));
                box->accept();
            });
            // DialogPrompter shows the message as a modal box, which the callback armed above
            // inspects and accepts.
            DialogPrompter(m_window.get()).message(message);
        }
    }
};

QTEST_MAIN(TestLostServer)
#include "test_lost_server.moc"
