/*
 * Checks that a PostgreSQL session ended under a dataset produces an Error and leaves nothing
 * half-written. init skips the test when no server is available; otherwise it builds a fresh
 * database holding a ten-row items table, and cleanup discards it after each test. dropConnection
 * kills the server process behind m_database's connection from a second connection.
 * rowsSeenFromAnotherSeat counts rows through a connection of its own, so it sees only committed
 * rows.
 */
#include "engine_database.h"

#include "common/error.h"
#include "storage/dataset.h"
#include "storage/postgres_dialect.h"
#include "storage/server_connection.h"
#include "storage/transaction.h"

#include <QSqlQuery>
#include <QtTest>

using namespace zorvex;

// The server connection dropping under an edit or an import: one error, nothing half-written.
class TestServerConnectionLoss : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::EngineDatabase> m_database;

    // Ends the server session behind m_database's connection, as a network loss or a server
    // restart would.
    void dropConnection()
    {
        QSqlQuery pid(m_database->db());
        // pg_backend_pid runs on m_database's connection, so it yields the server process of that
        // very session.
        QVERIFY(pid.exec("SELECT pg_backend_pid()") && pid.next());
        const qint64 backend = pid.value(0).toLongLong();
        QSqlDatabase other = openServerConnection("connection-loss-killer", QString());
        {
            QSqlQuery kill(other);
            // The kill is sent from the other connection, so the session being ended is not the
            // one running the statement.
            QVERIFY(kill.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(backend)));
        }
        // Each query lives in its own block, so none remains when the connection is closed. The
        // handle is cleared before removeDatabase, which Qt expects to find no handle still
        // referring to the named connection.
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("connection-loss-killer");
    }

    int rowsSeenFromAnotherSeat()
    {
        QSqlDatabase other = openServerConnection("connection-loss-reader", m_database->connectionString());
        // -1 stays if the count query fails, so a failed read can never pass for the expected 10.
        int count = -1;
        {
            QSqlQuery q(other);
            if (q.exec("SELECT count(*) FROM items") && q.next())
                count = q.value(0).toInt();
        }
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("connection-loss-reader");
        return count;
    }

private Q_SLOTS:
    void init()
    {
        const QString reason = test::EngineDatabase::unavailableReason(test::Engine::Postgres);
        if (!reason.isEmpty())
            QSKIP(qPrintable(reason));
        m_database = std::make_unique<test::EngineDatabase>(test::Engine::Postgres);
        m_database->exec({"CREATE TABLE items (name varchar(20))",
                          "INSERT INTO items SELECT 'n' || i FROM generate_series(1, 10) i"});
    }
    void cleanup() { m_database.reset(); }

    void lostDuringAnEditKeepsTheEditOnScreen()
    {
        Dataset items("items");
        items.setConnection(m_database->db(), m_database->dialect());
        items.open(Statement("items", "select  *  from items"));
        items.edit();
        items.setValue("name", QStringLiteral("typed by the user"));
        dropConnection();
        try {
            items.post();
            QFAIL("the save went through a dropped connection");
        } catch (const Error& e) {
            QVERIFY(!e.message().isEmpty());
        }
        // A failed post must keep the record in Edit with the typed value, so the user can save it
        // again.
        QCOMPARE(items.state(), Dataset::State::Edit);
        QCOMPARE(items.value("name").toString(), QStringLiteral("typed by the user"));
    }

    void lostConnectionIsNamedOnceAndTheNextActionReconnects()
    {
        m_database->exec({"INSERT INTO items SELECT 'm' || i FROM generate_series(1, 2500) i"});
        // A seat's own connection, made from its sql.dat line, as the program makes it.
        QSqlDatabase seat = openServerConnection("connection-loss-seat", m_database->connectionString());
        {
            Dataset items("items");
            items.setConnection(seat, PostgresDialect::instance());
            items.open(Statement("items", "select  *  from items"));
            // 10 rows from init plus the 2500 inserted here.
            QCOMPARE(items.recordCount(), 2510);
            const QVariantList shown = items.rowValues(0);
            {
                QSqlQuery pid(seat);
                QVERIFY(pid.exec("SELECT pg_backend_pid()") && pid.next());
                QSqlQuery kill(m_database->db());
                QVERIFY(kill.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.value(0).toLongLong())));
            }
            try {
                // Row 0 was read before the kill, and row 2400 is expected to need the server, so
                // only this read fails.
                items.rowValues(2400);
                QFAIL("rows were read through a dropped connection");
            } catch (const Error& e) {
                QVERIFY2(e.message().startsWith(QStringLiteral("与服务器 ")), qPrintable(e.message()));
                QVERIFY2(e.message().contains(QStringLiteral("的连接已断开")), qPrintable(e.message()));
            }
            // What the page showed is still there.
            QCOMPARE(items.rowValues(0), shown);
            // The next action connects again and works.
            items.edit();
            items.setValue("name", QStringLiteral("after the loss"));
            items.post();
            // Every row holds a name like n1 or m1, so an empty value here would mean row 2400 was
            // not read.
            QCOMPARE(items.rowValues(2400).value(0).toString().isEmpty(), false);
            items.open();
            // The post edited a row rather than adding one, so the count is still 2510.
            QCOMPARE(items.recordCount(), 2510);
        }
        // The dataset's scope has ended, so nothing still uses the seat when it is closed and
        // removed.
        seat.close();
        seat = QSqlDatabase();
        QSqlDatabase::removeDatabase("connection-loss-seat");
    }

    void lostDuringAnImportLeavesNoRows()
    {
        Dataset items("items");
        items.setConnection(m_database->db(), m_database->dialect());
        items.open(Statement("items", "select  *  from items"));
        bool failed = false;
        try {
            Transaction transaction(m_database->db());
            for (int i = 0; i < 100; ++i) {
                // Half of the 100 rows are posted inside the transaction before the session is
                // killed.
                if (i == 50)
                    dropConnection();
                items.append();
                items.setValue("name", QStringLiteral("imported %1").arg(i));
                items.post();
            }
            transaction.commit();
        } catch (const Error&) {
            failed = true;
        }
        QVERIFY(failed);
        // Only the ten rows from init: the 50 rows posted before the loss were never committed.
        QCOMPARE(rowsSeenFromAnotherSeat(), 10);
    }
};

QTEST_GUILESS_MAIN(TestServerConnectionLoss)
#include "test_server_connection_loss.moc"
