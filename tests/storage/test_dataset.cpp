/*
 * Tests Dataset against a real table, once per engine, through execOnEngines. init gives each test
 * function a fresh EngineDatabase whose items table holds 2,500 rows: name 'n1' to 'n2500', qty i
 * % 7, note and day NULL. cleanup destroys the dataset and then the database. openItems replaces
 * m_data with a new Dataset opened on that connection, so a reopen always reads the table afresh.
 * Tests that only make sense on one engine skip themselves on the other, and a second Dataset on
 * the same connection stands in for another seat.
 */
#include "engine_database.h"

#include "common/error.h"
#include "storage/dataset.h"
#include "storage/order_tables.h"
#include "storage/transaction.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using namespace zorvex;

// Dataset behaviour on a real table of 2,500 rows (three value pages), the same on both engines.
class TestDataset : public QObject {
    Q_OBJECT
public:
    // execOnEngines constructs one instance per engine.
    explicit TestDataset(test::Engine engine) : m_engine(engine) {}

private:
    test::Engine m_engine;
    std::unique_ptr<test::EngineDatabase> m_database;
    std::unique_ptr<Dataset> m_data;

    void openItems(Statement statement = Statement("items", "select * from items"))
    {
        // Each call discards the previous dataset, so tests can reopen to see what the database
        // now holds.
        m_data = std::make_unique<Dataset>("items");
        m_data->setConnection(m_database->db(), m_database->dialect());
        m_data->open(statement);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Skipping in initTestCase skips every test function of this engine's run.
        ZORVEX_SKIP_UNLESS_ENGINE(m_engine);
    }
    void init()
    {
        m_database = std::make_unique<test::EngineDatabase>(m_engine);
        if (m_engine == test::Engine::Sqlite) {
            // The recursive CTE counts i from 1 to 2500 and inserts 'n'||i with qty i % 7. For
            // example, i = 10 gives name 'n10' and qty 3. SQLite uses the program's own types.
            m_database->exec({"CREATE TABLE items (name char(10), qty number, note memo, day date)",
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 2500) "
                              "INSERT INTO items (name, qty, note) SELECT 'n' || i, i % 7, NULL FROM n"});
        } else {
            // PostgreSQL uses native types, and generate_series yields the same 2,500 rows.
            m_database->exec({"CREATE TABLE items (name varchar(10), qty double precision, note text, day date)",
                              "INSERT INTO items (name, qty, note) SELECT 'n' || i, i % 7, NULL FROM generate_series(1, 2500) i"});
        }
    }
    void cleanup()
    {
        // The dataset goes first because it uses the connection that the EngineDatabase destructor
        // removes.
        m_data.reset();
        m_database.reset();
    }

    // Rows appended in bulk keep a binding from the row before only where the value is the
    // same: shared or equal texts, empty against null text, integer against floating values.
    void bulkAppendStoresEachRowsOwnValues()
    {
        if (m_engine != test::Engine::Sqlite)
            QSKIP("Only the embedded engine appends in bulk through its own interface.");
        openItems();
        const QString shared = QStringLiteral("a");
        // The rows pair empty with null texts, a shared QString with an equal one built
        // separately, and integer with floating quantities, and they include multi-byte and
        // four-byte characters. Whenever a bulk append reuses a binding from the row before, a
        // wrong value would show here.
        const QList<QVariantList> rows = {
            {QStringLiteral(""), 1, QStringLiteral("x")},
            {shared, 1, QStringLiteral("x")},
            {shared, 1, QString(QStringLiteral("x")).repeated(1)},
            {QStringLiteral(""), 2.5, QStringLiteral("x")},
            {QString(), 2.5, QStringLiteral("é中")},
            {QStringLiteral(""), 3, QStringLiteral("é中")},
            {QString(), 3.0, QStringLiteral("é")},
            {shared, 3.0, QStringLiteral("é")},
            {shared, 3.0, QStringLiteral("中")},
            {shared, 3.0, QStringLiteral("a😀中")},
        };
        // Values are set by field index, so the three entries map to name, qty and note.
        const auto appendAll = [this, &rows] {
            for (const QVariantList& row : rows) {
                m_data->append();
                for (int field = 0; field < row.size(); ++field)
                    m_data->setValue(field, row[field]);
                m_data->post();
            }
        };
        // The first pass appends one by one. The second runs with BulkAppend alive for the scope
        // below.
        appendAll();
        {
            const Dataset::BulkAppend bulk(*m_data);
            appendAll();
        }
        QSqlQuery read(m_database->db());
        // quote() shows each value as an SQL literal, with '' for empty text and NULL for null.
        // The NOT NULL note filter leaves out the 2,500 seeded rows.
        QVERIFY(read.exec("SELECT quote(name) || ' ' || quote(qty) || ' ' || quote(note) FROM items"
                          " WHERE note IS NOT NULL ORDER BY rowid"));
        QStringList values;
        while (read.next())
            values.append(read.value(0).toString());
        // Ten rows written twice give 20 values.
        QCOMPARE(values.size(), 2 * rows.size());
        // The bulk rows are stored exactly as the same rows appended one by one.
        QCOMPARE(values.mid(rows.size()), values.first(rows.size()));
        // Rows 0 and 3 stored an empty name as ''. Row 4's null QString stored NULL, and row 9
        // kept its four-byte character intact.
        QVERIFY(values[0].startsWith("''"));
        QVERIFY(values[3].startsWith("''"));
        QVERIFY(values[4].startsWith("NULL"));
        QVERIFY(values[9].endsWith("'a😀中'"));
    }

    void viewOpensReadOnlyInItsOwnOrder()
    {
        // For i from 1 to 2500, i % 7 == 3 holds for i = 3, 10, …, 2497, which is (2497 − 3) / 7 +
        // 1 = 357 rows, listed by name descending.
        m_database->exec({"CREATE VIEW threes AS SELECT name, qty FROM items WHERE qty = 3 ORDER BY name DESC"});
        QStringList expected;
        QSqlQuery query(m_database->db());
        QVERIFY(query.exec("SELECT name FROM threes"));
        while (query.next())
            expected.append(query.value(0).toString());
        QCOMPARE(expected.size(), 357);

        openItems(Statement("threes", "select * from threes"));
        // The dataset lists the rows in the view's own order and reads the last one without
        // trouble.
        QVERIFY(m_data->isView());
        QCOMPARE(m_data->recordCount(), 357);
        QStringList shown;
        for (int row = 0; row < m_data->recordCount(); ++row)
            shown.append(m_data->rowValues(row).value(0).toString());
        QCOMPARE(shown, expected);
        m_data->last();
        QCOMPARE(m_data->value("qty").toInt(), 3);

        // Each of the four changes throws Error, the dataset stays in Browse, and the base table
        // keeps all 2,500 rows.
        QVERIFY_THROWS_EXCEPTION(Error, m_data->edit());
        QVERIFY_THROWS_EXCEPTION(Error, m_data->append());
        QVERIFY_THROWS_EXCEPTION(Error, m_data->deleteCurrent());
        QVERIFY_THROWS_EXCEPTION(Error, m_data->deleteAll());
        QCOMPARE(m_data->state(), Dataset::State::Browse);
        QCOMPARE(m_database->dialect().countRows(m_database->db(), Statement("items", "select * from items")), 2500);
    }

    void deleteOfARowChangedElsewhereIsRefused()
    {
        openItems();
        // Row indexes are zero-based, so row 2 holds 'n3'.
        m_data->moveToRow(2);
        QCOMPARE(m_data->value("name").toString(), QStringLiteral("n3"));
        // Another seat changes the rows this one shows.
        m_database->exec({"UPDATE items SET qty = 99 WHERE name = 'n3'"});
        // Row 2 no longer matches what was read, so the whole delete is refused. Neither the
        // dataset nor the table loses a row.
        QVERIFY_THROWS_EXCEPTION(Error, m_data->deleteRows({0, 1, 2}));
        QCOMPARE(m_data->recordCount(), 2500);
        QCOMPARE(m_database->dialect().countRows(m_database->db(), Statement("items", "select * from items")), 2500);
        // Rows as read, NULLs included (note and day are NULL), delete as before.
        m_data->deleteRows({0, 1});
        QCOMPARE(m_database->dialect().countRows(m_database->db(), Statement("items", "select * from items")), 2498);
    }

    void staleServerKeyDeletesNothing()
    {
        if (m_engine != test::Engine::Postgres)
            QSKIP("row addresses that are used again exist on the server only");
        // 'a' is inserted first, so it is the current row when the dataset opens.
        m_database->exec({"CREATE TABLE seats (name varchar(10))", "INSERT INTO seats VALUES ('a'), ('b')"});
        openItems(Statement("seats", "select * from seats"));
        QCOMPARE(m_data->value("name").toString(), QStringLiteral("a"));
        // Another seat deletes 'a'; after a vacuum its address is free for the next row.
        m_database->exec({"DELETE FROM seats WHERE name = 'a'", "VACUUM seats", "INSERT INTO seats VALUES ('c')"});
        // The row now at 'a''s address is 'c', so the delete throws and leaves 'b' and 'c' in
        // place.
        QVERIFY_THROWS_EXCEPTION(Error, m_data->deleteCurrent());
        QSqlQuery query(m_database->db());
        QVERIFY(query.exec("SELECT name FROM seats ORDER BY name"));
        QStringList left;
        while (query.next())
            left.append(query.value(0).toString());
        QCOMPARE(left, (QStringList{"b", "c"}));
    }

    void columnsNamedLikeTheRowIdKeepTheirRows()
    {
        // Real columns called rowid and oid must be shown as stored; the dataset still has to
        // reach each row by its key.
        m_database->exec({"CREATE TABLE odd (rowid varchar(10), oid varchar(10), name varchar(10))",
                          "INSERT INTO odd VALUES ('r1', 'o1', 'a')", "INSERT INTO odd VALUES ('r2', NULL, 'b')"});
        openItems(Statement("odd", "select * from odd"));
        QCOMPARE(m_data->recordCount(), 2);
        QCOMPARE(m_data->rowValues(0), (QVariantList{"r1", "o1", "a"}));
        QCOMPARE(m_data->rowValues(1), (QVariantList{"r2", QVariant(), "b"}));
        m_data->edit();
        m_data->setValue("name", QStringLiteral("c"));
        m_data->post();
        // The key of row 0 reads back the posted name through a fresh query.
        QCOMPARE(test::storedText(m_database->db(), m_database->dialect(), "odd", m_data->keyAt(0), "name"), QStringLiteral("c"));
        m_data->moveToRow(1);
        m_data->deleteCurrent();
        // Reopening shows that only the second row was deleted and the first row's edit was kept.
        openItems(Statement("odd", "select * from odd"));
        QCOMPARE(m_data->recordCount(), 1);
        QCOMPARE(m_data->rowValues(0), (QVariantList{"r1", "o1", "c"}));
    }

    void columnsTakingAllThreeRowIdNamesAreStillRead()
    {
        if (m_engine != test::Engine::Sqlite)
            QSKIP("only SQLite names its row id rowid, _rowid_ and oid");
        // With all three of SQLite's row id names taken by columns, no row key can be selected.
        m_database->exec({"CREATE TABLE taken (rowid varchar(10), _rowid_ varchar(10), oid varchar(10), name varchar(10))",
                          "INSERT INTO taken VALUES ('r1', 'x1', 'o1', 'a')", "INSERT INTO taken VALUES ('r2', 'x2', NULL, 'b')"});
        openItems(Statement("taken", "select * from taken"));
        QCOMPARE(m_data->recordCount(), 2);
        QCOMPARE(m_data->rowValues(0), (QVariantList{"r1", "x1", "o1", "a"}));
        QCOMPARE(m_data->rowValues(1), (QVariantList{"r2", "x2", QVariant(), "b"}));
        // No name reaches its rows, so they are shown and never changed by a guess.
        try {
            m_data->edit();
            QFAIL("a row without a reachable key was edited");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QStringLiteral("表 taken 的列占用了 rowid、_rowid_ 和 oid 三个名称，只能查看，不能修改。"));
        }
        QVERIFY_THROWS_EXCEPTION(Error, m_data->append());
        QCOMPARE(m_data->state(), Dataset::State::Browse);
    }

    void movesAndCountsAcrossPages()
    {
        openItems();
        // recordCount covers all pages at once. recordNumber is 1-based, while moveToRow takes a
        // zero-based index.
        QCOMPARE(m_data->recordCount(), 2500);
        QCOMPARE(m_data->recordNumber(), 1);
        QCOMPARE(m_data->value("NAME").toString(), QStringLiteral("n1"));
        m_data->last();
        QCOMPARE(m_data->recordNumber(), 2500);
        QCOMPARE(m_data->value("name").toString(), QStringLiteral("n2500"));
        m_data->prior();
        QCOMPARE(m_data->value("name").toString(), QStringLiteral("n2499"));
        m_data->moveToRow(1000); // first row of the second page
        QCOMPARE(m_data->value("name").toString(), QStringLiteral("n1001"));
        m_data->next();
        m_data->next();
        QCOMPARE(m_data->recordNumber(), 1003);
        // The bookmark is the row's key, and gotoBookmark must return to row 1003 after moving to
        // the first row.
        const RowKey mark = m_data->bookmark();
        m_data->first();
        QVERIFY(m_data->gotoBookmark(mark));
        QCOMPARE(m_data->value("name").toString(), QStringLiteral("n1003"));
    }

    // The last rows of a large sorted result are read only when first shown; a row added before
    // that is listed once, after them.
    void rowAddedBeforeTheLastRowsAreShownIsListedOnce()
    {
        Statement sorted("items", "select * from items");
        // Names sort as text, so descending order starts at 'n999' and ends …, 'n10', 'n1'. The
        // appended 'a0' sorts after all of them, and prior() from it reaches 'n1' and then 'n10'.
        sorted.setOrder({OrderTerm{"name", true}}, "order by name DESC");
        openItems(sorted);
        QCOMPARE(m_data->value("name").toString(), QStringLiteral("n999"));
        m_data->append();
        m_data->setValue("name", QStringLiteral("a0"));
        m_data->post();
        QCOMPARE(m_data->recordCount(), 2501);
        QCOMPARE(m_data->value("name").toString(), QStringLiteral("a0"));
        m_data->prior();
        QCOMPARE(m_data->value("name").toString(), QStringLiteral("n1"));
        m_data->prior();
        QCOMPARE(m_data->value("name").toString(), QStringLiteral("n10"));
        // Under text order, index 1500 holds 'n1899'. Reading it after the append checks that a
        // later page still follows the same order.
        m_data->moveToRow(1500);
        QCOMPARE(m_data->value("name").toString(), QStringLiteral("n1899"));
    }

    void orderAndConditionsRunWithBoundValues()
    {
        Statement s("items", "select * from items");
        // Only the bound value is compared, and no name equals "n1' or 1=1", so no rows come back.
        // The quote and "or 1=1" stay inside the value, and the display text is not executed.
        s.addCondition({"where name like 'n1%'' or 1=1'", "\"name\" = ?", {QStringLiteral("n1' or 1=1")}});
        openItems(s);
        QCOMPARE(m_data->recordCount(), 0);

        Statement sorted("items", "select * from items");
        sorted.setOrder({{"qty", true}}, "order by qty DESC");
        openItems(sorted);
        // qty peaks at 6, first reached at i = 6. Row order breaks ties, so 'n6' comes first.
        QCOMPARE(m_data->value("qty").toInt(), 6);
        // Equal values keep the row order as the tie-breaker.
        QCOMPARE(m_data->value("name").toString(), QStringLiteral("n6"));
        // text() joins the select and the order clause with CRLF.
        QCOMPARE(sorted.text(), QStringLiteral("select * from items\r\norder by qty DESC"));
    }

    void rowCeilingKeepsTheFirstRowsInOrder()
    {
        // A ceiling of 1000 with descending names keeps the first 1000 names in that order,
        // beginning with 'n999'.
        Statement s("items", "select top 1000 * from items", 1000);
        s.setOrder({{"name", true}}, "order by name DESC");
        openItems(s);
        QCOMPARE(m_data->recordCount(), 1000);
        QCOMPARE(m_data->value("name").toString(), QStringLiteral("n999"));
    }

    void failedOpenKeepsThePreviousResult()
    {
        openItems();
        // Zero-based row 41 is record number 42, and the failed open must leave the dataset there.
        m_data->moveToRow(41);
        QVERIFY_THROWS_EXCEPTION(Error, m_data->open(Statement("missing", "select * from missing")));
        QVERIFY(m_data->isOpen());
        QCOMPARE(m_data->statement().table(), QStringLiteral("items"));
        QCOMPARE(m_data->recordNumber(), 42);
    }

    void appendEditPostCancel()
    {
        openItems();
        // A single post of an appended row must emit rowsChanged exactly once.
        QSignalSpy rows(m_data.get(), &Dataset::rowsChanged);
        m_data->append();
        // Quote and semicolon are stored literally as part of the name.
        m_data->setValue("name", QStringLiteral("新行'; drop"));
        // The text "12.5" posted into qty reads back as the number 12.5.
        m_data->setValue("qty", QStringLiteral("12.5"));
        m_data->post();
        QCOMPARE(rows.count(), 1);
        QCOMPARE(m_data->recordCount(), 2501);
        QCOMPARE(m_data->recordNumber(), 2501);
        QCOMPARE(m_data->value("name").toString(), QStringLiteral("新行'; drop"));
        QCOMPARE(m_data->value("qty").toDouble(), 12.5);

        m_data->edit();
        m_data->setValue("name", QStringLiteral("changed"));
        // cancel drops the unposted change and shows the stored name again.
        m_data->cancel();
        QCOMPARE(m_data->value("name").toString(), QStringLiteral("新行'; drop"));

        m_data->first();
        m_data->edit();
        m_data->setValue("note", QStringLiteral("memo"));
        m_data->next(); // moving posts the edit
        m_data->first();
        QCOMPARE(m_data->value("note").toString(), QStringLiteral("memo"));
    }

    void appendsRowsWithDifferentColumns()
    {
        openItems();
        // Each row leaves either qty or day empty. An empty qty reads back as null and converts to
        // "", and an empty day reads back as "".
        const QList<QStringList> rows = {{"a", "", "2024-03-05"}, {"b", "2", ""}, {"c", "", "2024-03-06"}, {"d", "4", ""}};
        for (const QStringList& row : rows) {
            m_data->append();
            m_data->setValue("name", row[0]);
            m_data->setValue("qty", row[1]);
            m_data->setValue("day", row[2]);
            m_data->post();
        }
        for (int i = 0; i < rows.size(); ++i) {
            // The four appended rows follow the seeded ones, at indexes 2500 to 2503.
            m_data->moveToRow(2500 + i);
            QCOMPARE(m_data->value("name").toString(), rows[i][0]);
            QCOMPARE(m_data->value("qty").isNull(), rows[i][1].isEmpty());
            QCOMPARE(m_data->value("qty").toString(), rows[i][1]);
            QCOMPARE(m_data->value("day").toString(), rows[i][2]);
        }
    }

    void rejectedPostKeepsTheEdit_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // Each row gives a value that post must refuse for that column: not a number, longer than
        // varchar(10) or char(10), and not a calendar date.
        QTest::newRow("text in a number field") << "qty" << "abc";
        QTest::newRow("text longer than its size") << "name" << "12345678901";
        QTest::newRow("text in a date field") << "day" << "2024-13-45";
    }
    void rejectedPostKeepsTheEdit()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        openItems();
        m_data->edit();
        m_data->setValue(field, value);
        try {
            m_data->post();
            QFAIL("post accepted a bad value");
        } catch (const Error& e) {
            // The error names the field. Afterwards the dataset stays in Edit and keeps the
            // rejected value, so the user can correct it.
            QVERIFY(e.message().contains(field));
        }
        QCOMPARE(m_data->state(), Dataset::State::Edit);
        QCOMPARE(m_data->value(field).toString(), value);
    }

    void deleteRowsByKeyAndDeleteAllKeepsConditions()
    {
        openItems();
        m_data->moveToRow(10);
        // Rows 2, 5 and 10 hold 'n3', 'n6' and 'n11'. The current row 'n11' goes, so the dataset
        // moves to the next row, 'n12', and 2,497 remain.
        m_data->deleteRows({2, 5, 10});
        QCOMPARE(m_data->recordCount(), 2497);
        QCOMPARE(m_data->value("name").toString(), QStringLiteral("n12"));

        Statement some("items", "select * from items");
        // deleteAll honours the condition: only the qty = 3 rows go, and an unconditioned reopen
        // shows 2497 − threes.
        some.addCondition({"where qty = 3", "\"qty\" = ?", {3}});
        openItems(some);
        const int threes = m_data->recordCount();
        m_data->deleteAll();
        QCOMPARE(m_data->recordCount(), 0);
        openItems();
        QCOMPARE(m_data->recordCount(), 2497 - threes);
    }

    void secondSaveOfTheSameRecordIsRefused()
    {
        openItems();
        // A second dataset on the same connection reads the same first row.
        Dataset other("other");
        other.setConnection(m_database->db(), m_database->dialect());
        other.open(Statement("items", "select * from items"));
        QCOMPARE(other.value("name").toString(), QStringLiteral("n1")); // what the second seat shows

        m_data->edit();
        m_data->setValue("name", QStringLiteral("first"));
        m_data->post();

        other.edit();
        other.setValue("name", QStringLiteral("second"));
        // The row's name changed after the second seat read it, so that post throws and the seat
        // stays in Edit. The loop then finds 'first' once and 'second' nowhere.
        QVERIFY_THROWS_EXCEPTION(Error, other.post());
        QCOMPARE(other.state(), Dataset::State::Edit);
        for (const QString& name : {QStringLiteral("first"), QStringLiteral("second")}) {
            Statement named("items", "select * from items");
            named.addCondition({"where name = " + name, "\"name\" = ?", {name}});
            openItems(named);
            QCOMPARE(m_data->recordCount(), name == QLatin1String("first") ? 1 : 0);
        }
    }

    // As an import does: a row the engine refuses ends the transaction, which rolls back at
    // once, so the server takes the next statement (it refuses all until the rollback).
    void refusedRowRollsBackTheTransactionAtOnce()
    {
        // CHECK (v < 10) makes inserting 99 fail inside the transaction. Leaving the try block
        // destroys the Transaction uncommitted, which also takes back the 1.
        m_database->exec({"CREATE TABLE checked (v integer CHECK (v < 10))"});
        openItems(Statement("checked", "select * from checked"));
        const auto insert = [this](int v) {
            m_data->append();
            m_data->setValue("v", v);
            m_data->post();
        };
        try {
            Transaction transaction(m_database->db());
            insert(1);
            insert(99);
            transaction.commit();
            QFAIL("the engine took a value its CHECK refuses");
        } catch (const Error&) {
        }
        // The refused append is still pending on the dataset, so it is cancelled before the next
        // insert.
        m_data->cancel();
        // This insert must succeed, and the reopen shows that only 2 is stored.
        insert(2);
        openItems(Statement("checked", "select * from checked"));
        QCOMPARE(m_data->recordCount(), 1);
        QCOMPARE(m_data->value("v").toInt(), 2);
    }

    void beforeDeleteHookCanRefuse()
    {
        openItems();
        // A hook that returns false stops deleteCurrent without an exception, so the count stays
        // 2500.
        m_data->addBeforeDeleteHook([](Dataset&) { return false; });
        m_data->deleteCurrent();
        QCOMPARE(m_data->recordCount(), 2500);
    }

    // A scan through more pages than the dataset keeps in memory reads every row from its own
    // page. Where the pages lie in the cache depends on the hash seed, so several seeds are tried.
    void scanPastTheCachedPagesReadsEveryRow()
    {
        // Three doublings take 2,500 rows to 5,000, 10,000 and 20,000.
        for (int i = 0; i < 3; ++i)
            m_database->exec({"INSERT INTO items (name, qty) SELECT name || 'x', qty FROM items"});
        QStringList names;
        // The reference list is read in the dialect's row key order, which the unsorted dataset is
        // expected to follow.
        QSqlQuery query = runQuery(m_database->db(), "SELECT name FROM items ORDER BY "
                                                         + m_database->dialect().rowKeyExpression(m_database->db(), "items"));
        while (query.next())
            names.append(query.value(0).toString());
        QCOMPARE(names.size(), 20000);
        // Twenty different global hash seeds; each reopen must read all 20,000 rows in order.
        for (int seed = 0; seed < 20; ++seed) {
            QHashSeed::resetRandomGlobalSeed();
            openItems();
            for (int row = 0; row < m_data->recordCount(); ++row)
                QCOMPARE(m_data->rowValues(row).value(0).toString(), names[row]);
        }
    }
};

ZORVEX_TEST_MAIN_FUNCTION(argc, argv)
{
    // Qt SQL needs an application object before any connection opens.
    QCoreApplication app(argc, argv);
    // The returned value is the failures of both engine runs added together.
    return test::execOnEngines<TestDataset>(argc, argv);
}
#include "test_dataset.moc"
