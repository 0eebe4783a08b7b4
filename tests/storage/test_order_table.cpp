/*
 * Opens order tables through openOrderTable with OrderTableRules attached and checks the results
 * on both engines. The checks cover the exact select text, defaults on new records and check marks
 * on save, ordering only for a field named ID, rows with a NULL unique ID, and table names
 * containing quotes. Each test, and each data row, gets a fresh EngineDatabase in init, and
 * cleanup drops the dataset before that database. The counter tests split by engine: the local
 * counter reads table 序号, while the server counter is shared across connections and is exercised
 * by four concurrent threads.
 */
#include "engine_database.h"

#include "common/date_formats.h"
#include "common/error.h"
#include "storage/dataset.h"
#include "storage/number_counter.h"
#include "storage/order_table_rules.h"
#include "storage/order_tables.h"
#include "storage/server_connection.h"
#include "storage/working_folder.h"

#include <QMutex>
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

using namespace zorvex;

// Order tables as the orders page opens them, the same on both engines: the order database's
// "select top 1600000 *  from T", the server's "select  *  from T", "order by id" for an ID field.
class TestOrderTable : public QObject {
    Q_OBJECT
public:
    explicit TestOrderTable(test::Engine engine) : m_engine(engine) {}

private:
    test::Engine m_engine;
    std::unique_ptr<test::EngineDatabase> m_database;
    // Replaced on every call to open, so a reference returned by an earlier open dangles after the
    // next call. This is why the first test uses m_orders after it reopens.
    std::unique_ptr<Dataset> m_orders;

    bool onServer() const { return m_engine == test::Engine::Postgres; }
    QString selectText(const QString& table) const
    {
        // The compared text must match exactly, including the doubled spaces. The server text
        // carries no TOP cap.
        return (onServer() ? QStringLiteral("select  *  from ") : QStringLiteral("select top 1600000 *  from ")) + table;
    }
    Dataset& open(const QString& table)
    {
        m_orders = std::make_unique<Dataset>("accessTable");
        m_orders->setConnection(m_database->db(), m_database->dialect());
        // The defaults and check marks tested below come from these rules, which are attached
        // before the table opens.
        OrderTableRules::attach(*m_orders);
        openOrderTable(*m_orders, table);
        return *m_orders;
    }

private Q_SLOTS:
    void initTestCase()
    {
        ZORVEX_SKIP_UNLESS_ENGINE(m_engine);
    }
    void init()
    {
        // Every test and every data row creates its own tables, such as t, so each one needs an
        // empty database.
        m_database = std::make_unique<test::EngineDatabase>(m_engine);
    }
    void cleanup()
    {
        // The dataset was given this database's connection, so it is dropped first.
        m_orders.reset();
        m_database.reset();
    }

    void newRecordGetsDefaultsAndSaveSetsChecks()
    {
        // The default order table has no ID and no primary key (on the server: keyed by ctid).
        m_database->exec({test::EngineDatabase::createTableSql(m_engine, WorkingFolder::DefaultOrderTable,
                                                               WorkingFolder::defaultNewTableLines())});
        Dataset& orders = open(WorkingFolder::DefaultOrderTable);
        QCOMPARE(orders.statement().text(), selectText(QStringLiteral("淘宝订单")));

        orders.append();
        QCOMPARE(orders.value("收").toString(), QStringLiteral("收"));
        // A new record comes with 收, today's short date, a time in HH:mm:ss and an amount of 0.
        // 服务类型 stays NULL until post.
        QCOMPARE(orders.value("登记日期").toString(), todayShort());
        QVERIFY(QTime::fromString(orders.value("登记时间").toString(), "HH:mm:ss").isValid());
        QCOMPARE(orders.value("金额小写").toInt(), 0);
        QVERIFY(orders.value("服务类型").isNull());
        orders.post();
        QCOMPARE(orders.value("服务类型").toString(), QStringLiteral("√"));

        // Saving an unchanged record still sets the checks, and the saved row is found again.
        m_database->exec({"UPDATE 淘宝订单 SET 付费指示 = NULL"});
        open(WorkingFolder::DefaultOrderTable);
        m_orders->edit();
        // No value changes between edit and post, yet the check mark is still written.
        m_orders->post();
        QCOMPARE(m_orders->value("付费指示").toString(), QStringLiteral("√"));
        // storedText reads the column back from the database at the bookmarked row, which shows
        // the mark reached storage and that the row was located again.
        QCOMPARE(test::storedText(m_database->db(), m_database->dialect(), "淘宝订单", m_orders->bookmark(), "付费指示"),
                 QStringLiteral("√"));
    }

    void orderedByIdOnlyForAFieldNamedId_data()
    {
        QTest::addColumn<QString>("create");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("ordered");
        QTest::addColumn<QString>("firstName");
        QTest::newRow("field Id") << "CREATE TABLE t (name varchar(5), Id integer)" << "t" << true << "a";
        QTest::newRow("field \"ID\" made with quotes") << "CREATE TABLE t (name varchar(5), \"ID\" integer)" << "t" << true << "a";
        QTest::newRow("table \"Orders\" made with quotes") << "CREATE TABLE \"Orders\" (name varchar(5), \"iD\" integer)"
                                                           << "Orders" << true << "a";
        // 订单ID does not count as an ID field, so no order by is added and rows come back in
        // insertion order: c first, b last.
        QTest::newRow("only 订单ID") << "CREATE TABLE t (name varchar(5), 订单ID integer)" << "t" << false << "c";
    }
    void orderedByIdOnlyForAFieldNamedId()
    {
        QFETCH(QString, create);
        QFETCH(QString, table);
        QFETCH(bool, ordered);
        QFETCH(QString, firstName);
        const QString quoted = m_database->dialect().quoteIdentifier(table);
        // The rows are inserted out of id order, c=3, a=1, b=2, so sorting by id visibly moves a
        // to the front.
        m_database->exec({create, "INSERT INTO " + quoted + " VALUES ('c', 3)", "INSERT INTO " + quoted + " VALUES ('a', 1)",
                          "INSERT INTO " + quoted + " VALUES ('b', 2)"});
        // The table list names it as made; the shown line spells it as listed.
        QVERIFY(m_database->dialect().listTables(m_database->db()).contains(table));
        Dataset& orders = open(table);
        // The order clause follows a CR LF and must match exactly.
        QCOMPARE(orders.statement().text(), selectText(table) + (ordered ? "\r\norder by id" : ""));
        QCOMPARE(orders.value("name").toString(), firstName);
        orders.last();
        QCOMPARE(orders.value("name").toString(), ordered ? QStringLiteral("c") : QStringLiteral("b"));
    }

    // A unique ID may hold NULL, so it cannot key the rows; the NULL row still opens and saves.
    void rowWithANullIdSaves()
    {
        // Three rows are inserted: a/1, n/NULL, b/2. The test expects the NULL row first and b
        // last on both engines.
        m_database->exec({"CREATE TABLE t (name varchar(5), ID integer UNIQUE)", "INSERT INTO t VALUES ('a', 1)",
                          "INSERT INTO t VALUES ('n', NULL)", "INSERT INTO t VALUES ('b', 2)"});
        Dataset& orders = open("t");
        QCOMPARE(orders.value("name").toString(), QStringLiteral("n"));
        orders.edit();
        orders.setValue("name", QStringLiteral("m"));
        orders.post();
        // The saved change is read back by bookmark, even though the ID column cannot identify
        // this row.
        QCOMPARE(test::storedText(m_database->db(), m_database->dialect(), "t", orders.bookmark(), "name"),
                 QStringLiteral("m"));
        orders.last();
        QCOMPARE(orders.value("name").toString(), QStringLiteral("b"));
    }

    void tableNamesWithQuotesOpen()
    {
        // SQL doubles the inner quotes, so the table's real name is a "b" c. That is the name
        // passed, unquoted, to open.
        m_database->exec({"CREATE TABLE \"a \"\"b\"\" c\" (x varchar(5))", "INSERT INTO \"a \"\"b\"\" c\" VALUES ('v')"});
        Dataset& orders = open("a \"b\" c");
        QCOMPARE(orders.value("x").toString(), QStringLiteral("v"));
        orders.edit();
        orders.setValue("x", QStringLiteral("w"));
        orders.post();
        QCOMPARE(test::storedText(m_database->db(), m_database->dialect(), "a \"b\" c", orders.bookmark(), "x"),
                 QStringLiteral("w"));
    }

    void counterIssuesNextNumber_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("issued");
        // 41 becomes "0000042", padded with zeros to seven digits. 12345678 becomes "12345679",
        // because longer numbers are not cut.
        QTest::newRow("padded to seven digits") << qint64(41) << "0000042";
        QTest::newRow("eight digits stay") << qint64(12345678) << "12345679";
    }
    // The own-data counter; on the server, the server's counter, started from the local value
    // on first use and shared by every seat.
    void counterIssuesNextNumber()
    {
        QFETCH(qint64, stored);
        QFETCH(QString, issued);
        if (!onServer()) {
            m_database->exec({"CREATE TABLE 序号 (编号1 integer)", QStringLiteral("INSERT INTO 序号 VALUES (%1)").arg(stored)});
            NumberCounter counter(m_database->db());
            QCOMPARE(counter.issueNext(), issued);
            // current reports the number just issued, stored + 1.
            QCOMPARE(counter.current(), stored + 1);
            // A second counter on the same file continues, never repeats.
            NumberCounter other(m_database->db());
            // A new counter rereads 序号, so with 41 stored it issues "0000043". This shows
            // issueNext wrote its value back.
            QCOMPARE(other.issueNext(), NumberCounter::format(stored + 2));
            return;
        }
        NumberCounter counter = NumberCounter::onServer(m_database->db(), stored);
        QCOMPARE(counter.issueNext(), issued);
        QCOMPARE(counter.current(), stored + 1);
        // A second seat, on its own connection and with its own local value, continues.
        QSqlDatabase seat = openServerConnection(QStringLiteral("second-seat"), m_database->connectionString());
        {
            // The local value 7 has no effect here, because the server counter is already started.
            // With 41 stored, this seat gets 43 and the first counter then gets 44.
            NumberCounter other = NumberCounter::onServer(seat, 7);
            QCOMPARE(other.issueNext(), NumberCounter::format(stored + 2));
            QCOMPARE(counter.issueNext(), NumberCounter::format(stored + 3));
        }
        // The connection is closed and its handle cleared before removeDatabase, because Qt warns
        // if a QSqlDatabase still refers to a connection when it is removed.
        seat.close();
        seat = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("second-seat"));
    }

    // Seats adding records at the same moment: every number once, and no seat refused.
    void serverCounterServesSeatsAtOnce()
    {
        if (!onServer())
            QSKIP("the server's counter only");
        // Four threads issue 100 numbers each, 400 in all.
        constexpr int Seats = 4, Each = 100;
        // Each thread appends only to its own entry, indexed by seat.
        QList<QStringList> issued(Seats);
        QStringList failures;
        QMutex failuresLock;
        std::vector<std::unique_ptr<QThread>> seats;
        for (int seat = 0; seat < Seats; ++seat) {
            // The lambda captures locals by reference. That is sound only because every thread is
            // waited for below, before those locals go out of scope.
            seats.emplace_back(QThread::create([&, seat] {
                const QString name = QStringLiteral("seat-%1").arg(seat);
                try {
                    // Each thread opens its own named connection, because a Qt SQL connection may
                    // be used only in the thread that created it.
                    QSqlDatabase db = openServerConnection(name, m_database->connectionString());
                    NumberCounter counter = NumberCounter::onServer(db, 41);
                    for (int i = 0; i < Each; ++i)
                        issued[seat].append(counter.issueNext());
                    db.close();
                } catch (const Error& e) {
                    const QMutexLocker locked(&failuresLock);
                    failures.append(e.message());
                }
                // db was scoped to the try block, so no handle remains when the connection is
                // removed, even after a thrown Error.
                QSqlDatabase::removeDatabase(name);
            }));
            seats.back()->start();
        }
        for (auto& seat : seats)
            QVERIFY(seat->wait(60000));
        // Comparing with an empty list makes QCOMPARE print any error messages from the seats.
        QCOMPARE(failures, QStringList());
        QSet<QString> all;
        for (const QStringList& numbers : issued)
            all.unite(QSet<QString>(numbers.cbegin(), numbers.cend()));
        // 400 distinct values means no number was issued twice. With every seat seeded at 41, the
        // first and last numbers must be 42 and 441.
        QCOMPARE(all.size(), Seats * Each);
        QVERIFY(all.contains(QStringLiteral("0000042")) && all.contains(NumberCounter::format(41 + Seats * Each)));
    }
};

ZORVEX_TEST_MAIN_FUNCTION(argc, argv)
{
    QCoreApplication app(argc, argv);
    return test::execOnEngines<TestOrderTable>(argc, argv);
}
#include "test_order_table.moc"
