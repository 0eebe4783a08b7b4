#include "storage/sqlite_dialect.h"

#include "common/error.h"
#include "storage/sqlite_native.h"

#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace zorvex {

const SqliteDialect& SqliteDialect::instance()
{
    static const SqliteDialect dialect;
    return dialect;
}

QStringList SqliteDialect::listTables(const QSqlDatabase& db) const
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                                   "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")))
        throw Error(query.lastError().text());
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

FieldList SqliteDialect::fields(const QSqlDatabase& db, const QString& table) const
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA table_info(") + quoteIdentifier(table) + u')'))
        throw Error(query.lastError().text());
    FieldList fields;
    while (query.next())
        fields.append(fieldFromDeclaredType(query.value(1).toString(), query.value(2).toString()));
    if (fields.isEmpty())
        throw Error(QStringLiteral("no such table: %1").arg(table));
    return fields;
}

QString SqliteDialect::rowKeyExpression(const QSqlDatabase&, const QString&) const
{
    return QStringLiteral("rowid");
}

QString SqliteDialect::orderTableSelectText(const QString& table) const
{
    return QStringLiteral("select top 1600000 *  from ") + table;
}

QVector<RowKey> SqliteDialect::loadKeys(const QSqlDatabase& db, const QString& sql, const QVariantList& binds,
                                        const QString& keyExpression) const
{
    sqlite3* connection = SqliteNative::handle(db);
    if (!connection)
        return Dialect::loadKeys(db, sql, binds, keyExpression);
    const SqliteNative::Statement statement = SqliteNative::prepare(connection, sql);
    sqlite3_stmt* stmt = statement.get();
    for (int i = 0; i < binds.size(); ++i) {
        if (SqliteNative::bind(stmt, i + 1, binds[i]) != SQLITE_OK)
            throw SqliteNative::lastError(connection);
    }
    QVector<RowKey> keys;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        keys.append(sqlite3_column_int64(stmt, 0));
    if (rc != SQLITE_DONE)
        throw SqliteNative::lastError(connection);
    return keys;
}

std::unique_ptr<PreparedInsert> SqliteDialect::prepareBulkInsert(const QSqlDatabase& db, const QString& sql,
                                                                 const QString& keyExpression) const
{
    if (sqlite3* connection = SqliteNative::handle(db))
        return std::make_unique<SqliteNative::Insert>(connection, sql);
    return Dialect::prepareBulkInsert(db, sql, keyExpression);
}

} // namespace zorvex
