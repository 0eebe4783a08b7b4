#pragma once

#include "storage/dialect.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

namespace zorvex::test {

enum class Engine { Sqlite, Postgres };

// An empty database on either engine, for tests that must behave the same on both: a SQLite
// file in a temporary folder, or a private schema on the PostgreSQL server named by the PG*
// variables (scripts/with-pg.sh starts one and sets ZORVEX_PG=1).
class EngineDatabase {
public:
    explicit EngineDatabase(Engine engine);
    ~EngineDatabase();

    static QString engineName(Engine engine);
    // Empty when the engine can be used; else why not.
    static QString unavailableReason(Engine engine);

    QSqlDatabase db() const { return m_db; }
    const Dialect& dialect() const { return *m_dialect; }
    Engine engine() const { return m_engine; }
    // The private schema on the server (empty on SQLite).
    const QString& schema() const { return m_schema; }
    // Runs statements; fails the test process on an error.
    void exec(const QStringList& statements);
    // A sql.dat line reaching this database on a fresh connection (PostgreSQL only: the PG*
    // variables name the server, the options its private schema).
    QString connectionString() const;
    // "CREATE TABLE" for `table` from column lines as set/newtable.txt holds them, each type as
    // the engine's dialect declares it (char(n) stays char(n) on both engines).
    static QString createTableSql(Engine engine, const QString& table, const QStringList& columnLines);

private:
    Engine m_engine;
    QTemporaryDir m_dir;
    QString m_connection;
    QString m_schema;
    QSqlDatabase m_db;
    const Dialect* m_dialect = nullptr;
};

// Whether a row with this key is stored in `table`, asked afresh.
bool isStored(const QSqlDatabase& db, const Dialect& dialect, const QString& table, RowKey key);
// The value of `field` in the row with this key, read afresh as the program reads it;
// "<missing>" when there is no row.
QString storedText(const QSqlDatabase& db, const Dialect& dialect, const QString& table, RowKey key, const QString& field);

// The first lines of initTestCase() in a test class run once per engine: skip the whole class
// with the reason when its engine cannot be used, else name the engine in the log.
#define ZORVEX_SKIP_UNLESS_ENGINE(engine)                                                   \
    do {                                                                                   \
        const QString reason = zorvex::test::EngineDatabase::unavailableReason(engine);    \
        if (!reason.isEmpty())                                                             \
            QSKIP(qPrintable(reason));                                                     \
        qInfo("engine: %s", qPrintable(zorvex::test::EngineDatabase::engineName(engine))); \
    } while (false)

// The first line of a test function that needs the PostgreSQL server: skips it with the reason
// when there is none. QSKIP returns from the test function itself, so this stays a macro.
#define ZORVEX_SKIP_WITHOUT_SERVER()                                                            \
    if (const QString reason = zorvex::test::EngineDatabase::unavailableReason(zorvex::test::Engine::Postgres); \
        !reason.isEmpty())                                                                      \
    QSKIP(qPrintable(reason))

// Runs a QtTest class once per engine (constructed with the engine), in one process and one
// report; the class skips itself where its engine is unavailable.
template <class TestClass>
int execOnEngines(int argc, char** argv)
{
    int failures = 0;
    for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        TestClass test(engine);
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures;
}

} // namespace zorvex::test
