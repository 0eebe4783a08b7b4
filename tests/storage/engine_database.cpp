/*
 * Sets up an empty test database on either engine and removes it again. For SQLite it creates a
 * file in the member temporary folder and opens it through Databases::openSqliteFile. For
 * PostgreSQL it opens a server connection, creates a schema unique to this process and instance,
 * and puts that schema on the search path. Each instance gets its own connection name from a
 * file-wide counter, so several can be open at once. isStored and storedText re-read a row by key
 * through the dialect, and any query error ends the process.
 */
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
// Shared by every instance and incremented once per constructor, so connection names and schema
// names never repeat within one process.
int serial = 0;
}

QString EngineDatabase::engineName(Engine engine)
{
    return engine == Engine::Sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

QString EngineDatabase::unavailableReason(Engine engine)
{
    // Only PostgreSQL can be unavailable, and it counts as present only when ZORVEX_PG is exactly
    // "1".
    if (engine == Engine::Postgres && qEnvironmentVariable("ZORVEX_PG") != QLatin1String("1"))
        return QStringLiteral("no PostgreSQL server: run the tests through scripts/with-pg.sh (scripts/test.sh does)");
    // An empty reason means usable; the skip macros test only isEmpty().
    return {};
}

EngineDatabase::EngineDatabase(Engine engine)
    : m_engine(engine), m_connection(QStringLiteral("engine-test-%1").arg(++serial))
{
    if (engine == Engine::Sqlite) {
        const QString path = m_dir.filePath(QStringLiteral("test.db"));
        {
            // A throwaway connection named "<connection>-create" opens and closes the path once,
            // so the file exists before Databases::openSqliteFile opens it under the real name.
            QSqlDatabase create = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection + QStringLiteral("-create"));
            create.setDatabaseName(path);
            create.open();
            create.close();
        }
        // This runs after the inner scope has destroyed the local handle, because Qt warns when a
        // connection that is still referenced is removed.
        QSqlDatabase::removeDatabase(m_connection + QStringLiteral("-create"));
        m_db = Databases::openSqliteFile(m_connection, path);
        m_dialect = &SqliteDialect::instance();
    } else {
        // Empty connection string: libpq takes everything from the PG* variables.
        m_db = openServerConnection(m_connection, QString());
        m_dialect = &PostgresDialect::instance();
        // Process id plus serial: for example, pid 4321 and the third instance give "zt_4321_3".
        // Parallel test processes on one server therefore never share a schema.
        m_schema = QStringLiteral("zt_%1_%2").arg(QCoreApplication::applicationPid()).arg(serial);
        // Notices are suppressed first. After the search path is set, unqualified table names in
        // the tests resolve to the private schema.
        exec({QStringLiteral("SET client_min_messages = warning"), QStringLiteral("CREATE SCHEMA ") + m_schema,
              QStringLiteral("SET search_path TO ") + m_schema});
    }
}

EngineDatabase::~EngineDatabase()
{
    // Only the PostgreSQL path sets m_schema. CASCADE also drops the tables and views the test
    // made in it, and the result of the drop is not checked.
    if (!m_schema.isEmpty())
        QSqlQuery(m_db).exec(QStringLiteral("DROP SCHEMA ") + m_schema + QStringLiteral(" CASCADE"));
    m_db.close();
    // The member handle is dropped before removeDatabase, so no QSqlDatabase still refers to the
    // connection when it is removed.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

void EngineDatabase::exec(const QStringList& statements)
{
    // One query object runs the statements in order. The first failure stops the process with the
    // SQL text and the driver's error.
    QSqlQuery query(m_db);
    for (const QString& sql : statements) {
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    }
}

QString EngineDatabase::connectionString() const
{
    // For schema "zt_4321_3" this gives "options='-c search_path=zt_4321_3'". On SQLite the schema
    // is empty, so the option names no schema.
    return QStringLiteral("options='-c search_path=%1'").arg(m_schema);
}

QString EngineDatabase::createTableSql(Engine engine, const QString& table, const QStringList& columnLines)
{
    // Both branches are cast to the common base so the conditional expression has a single type.
    const Dialect& dialect = engine == Engine::Sqlite ? static_cast<const Dialect&>(SqliteDialect::instance())
                                                      : static_cast<const Dialect&>(PostgresDialect::instance());
    return dialect.createTableSql(table, columnLines);
}

namespace {

// Builds "SELECT <column> FROM <quoted table> WHERE <dialect key match>" with the key bound as a
// parameter. It returns the executed query positioned before its first row, and a failed query
// ends the process.
QSqlQuery selectByKey(const QSqlDatabase& db, const Dialect& dialect, const QString& table, RowKey key,
                      const QString& column)
{
    const QString keyExpression = dialect.rowKeyExpression(db, table);
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + dialect.quoteIdentifier(table)
                  + QStringLiteral(" WHERE ") + dialect.keyMatches(keyExpression));
    query.addBindValue(dialect.keyParameter(keyExpression, key));
    if (!query.exec())
        qFatal("select by key from %s: %s", qPrintable(table), qPrintable(query.lastError().text()));
    return query;
}

} // namespace

bool isStored(const QSqlDatabase& db, const Dialect& dialect, const QString& table, RowKey key)
{
    // Selecting the constant 1 is enough, since only whether a first row exists matters.
    return selectByKey(db, dialect, table, key, QStringLiteral("1")).next();
}

QString storedText(const QSqlDatabase& db, const Dialect& dialect, const QString& table, RowKey key, const QString& field)
{
    // Read as the program reads it (char(n) without the server's padding).
    const FieldList fields = dialect.fields(db, table);
    // When the table lists the field, its dialect select expression is used; an unknown name falls
    // back to the plain quoted identifier.
    const int index = indexOfField(fields, field);
    QSqlQuery query = selectByKey(db, dialect, table, key,
                                  index >= 0 ? dialect.selectColumn(fields[index]) : dialect.quoteIdentifier(field));
    // Only the first matching row is read.
    return query.next() ? query.value(0).toString() : QStringLiteral("<missing>");
}

} // namespace zorvex::test
