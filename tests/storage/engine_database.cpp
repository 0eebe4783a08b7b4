#include "engine_database.h"

#include "storage/databases.h"
#include "storage/postgres_dialect.h"
#include "storage/server_connection.h"
#include "storage/sqlite_dialect.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace zorvex::test {

namespace {
int serial = 0;
}

QString EngineDatabase::engineName(Engine engine)
{
    return engine == Engine::Sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

QString EngineDatabase::unavailableReason(Engine engine)
{
    if (engine == Engine::Postgres && qEnvironmentVariable("ZORVEX_PG") != QLatin1String("1"))
        return QStringLiteral("no PostgreSQL server: run the tests through scripts/with-pg.sh (scripts/test.sh does)");
    return {};
}

EngineDatabase::EngineDatabase(Engine engine)
    : m_engine(engine), m_connection(QStringLiteral("engine-test-%1").arg(++serial))
{
    if (engine == Engine::Sqlite) {
        const QString path = m_dir.filePath(QStringLiteral("test.db"));
        {
            QSqlDatabase create = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection + QStringLiteral("-create"));
            create.setDatabaseName(path);
            create.open();
            create.close();
        }
        QSqlDatabase::removeDatabase(m_connection + QStringLiteral("-create"));
        m_db = Databases::openSqliteFile(m_connection, path);
        m_dialect = &SqliteDialect::instance();
    } else {
        // Empty connection string: libpq takes everything from the PG* variables.
        m_db = openServerConnection(m_connection, QString());
        m_dialect = &PostgresDialect::instance();
        m_schema = QStringLiteral("zt_%1_%2").arg(QCoreApplication::applicationPid()).arg(serial);
        exec({QStringLiteral("CREATE SCHEMA ") + m_schema, QStringLiteral("SET search_path TO ") + m_schema});
    }
}

EngineDatabase::~EngineDatabase()
{
    if (!m_schema.isEmpty())
        QSqlQuery(m_db).exec(QStringLiteral("DROP SCHEMA ") + m_schema + QStringLiteral(" CASCADE"));
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

void EngineDatabase::exec(const QStringList& statements)
{
    QSqlQuery query(m_db);
    for (const QString& sql : statements) {
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    }
}

} // namespace zorvex::test
