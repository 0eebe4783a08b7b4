#include "storage/sqlite_dialect.h"

#include "common/error.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>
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
    const QVariant handle = db.driver()->handle();
    sqlite3* connection = (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
    if (!connection)
        return Dialect::loadKeys(db, sql, binds, keyExpression);

    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(connection, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
        throw Error(QString::fromUtf8(sqlite3_errmsg(connection)));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);

    for (int i = 0; i < binds.size(); ++i) {
        const QVariant& v = binds[i];
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, i + 1);
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
            rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
        } else {
            const QByteArray text = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            throw Error(QString::fromUtf8(sqlite3_errmsg(connection)));
    }

    QVector<RowKey> keys;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        keys.append(sqlite3_column_int64(stmt, 0));
    if (rc != SQLITE_DONE)
        throw Error(QString::fromUtf8(sqlite3_errmsg(connection)));
    return keys;
}

} // namespace zorvex
