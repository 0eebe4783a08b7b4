#pragma once

#include "storage/dialect.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>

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
    // Runs statements; fails the test process on an error.
    void exec(const QStringList& statements);

private:
    Engine m_engine;
    QTemporaryDir m_dir;
    QString m_connection;
    QString m_schema;
    QSqlDatabase m_db;
    const Dialect* m_dialect = nullptr;
};

} // namespace zorvex::test
