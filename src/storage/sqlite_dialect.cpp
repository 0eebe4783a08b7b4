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

SqliteDialect::Affinity SqliteDialect::affinity(const QString& declaredType)
{
    const QString t = declaredType.toUpper();
    if (t.contains(QLatin1String("INT")))
        return Affinity::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return Affinity::Text;
    if (t.contains(QLatin1String("BLOB")) || t.trimmed().isEmpty())
        return Affinity::Blob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return Affinity::Real;
    return Affinity::Numeric;
}

QString SqliteDialect::columnType(const QString& declaredType) const
{
    const QString declared = declaredType.trimmed();
    // No type at all keeps every value as it is bound.
    if (declared.isEmpty())
        return declared;
    const FieldType type = fieldFromDeclaredType(QString(), declared).type;
    // Only fields that map to text, memo or date need the rewrite. A declaration that already
    // yields Text affinity, such as varchar(20), is kept.
    const bool text = type == FieldType::Text || type == FieldType::Memo || type == FieldType::Date;
    if (!text || affinity(declared) == Affinity::Text)
        return declared;
    // The affinity word goes before a size, which must close the type: "memo TEXT(255)".
    const qsizetype size = declared.indexOf(u'(');
    if (size < 0)
        return declared + QStringLiteral(" TEXT");
    // For example, "memo(255)" has '(' at index 4 and becomes "memo TEXT(255)", while "date" has
    // none and becomes "date TEXT".
    return declared.left(size).trimmed() + QStringLiteral(" TEXT") + declared.mid(size);
}

QStringList SqliteDialect::listTables(const QSqlDatabase& db) const
{
    QSqlQuery query(db);
    // Internal sqlite_ tables are skipped. The underscore is escaped because LIKE treats _ as any
    // single character. Ordering by rowid lists tables in the order of their schema rows.
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                                   "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")))
        throw EngineError(query.lastError().text());
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

FieldList SqliteDialect::fields(const QSqlDatabase& db, const QString& table) const
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA table_info(") + quoteIdentifier(table) + u')'))
        throw EngineError(query.lastError().text());
    FieldList fields;
    // In each table_info row, the second column is the name and the third is the declared type.
    while (query.next())
        fields.append(fieldFromDeclaredType(query.value(1).toString(), query.value(2).toString()));
    // table_info returns no rows, rather than an error, for an unknown name, so the missing table
    // is reported here.
    if (fields.isEmpty())
        throw EngineError(QStringLiteral("no such table: %1").arg(table));
    return fields;
}

QString SqliteDialect::rowKeyExpression(const QSqlDatabase& db, const QString& table) const
{
    if (isView(db, table))
        return ViewRowKey;
    // The row id has three names; the first no user column takes is the key.
    const FieldList columns = fields(db, table);
    // For example, a table with a user column named rowid gets _rowid_ as its key.
    for (const QString& name : {QStringLiteral("rowid"), QStringLiteral("_rowid_"), QStringLiteral("oid")}) {
        if (indexOfField(columns, name) < 0)
            return name;
    }
    // All three taken: an INTEGER PRIMARY KEY column is the row id under its own name.
    QSqlQuery query = runQuery(db, QStringLiteral("PRAGMA table_info(") + quoteIdentifier(table) + u')');
    QString keyColumn;
    int keyColumns = 0;
    while (query.next()) {
        // Column 5 holds the column's position in the primary key, or 0 when it is not part of
        // one. Only a one-column key declared exactly as integer, in any case, is used as the row
        // id.
        if (query.value(5).toInt() > 0) {
            ++keyColumns;
            if (query.value(2).toString().compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0)
                keyColumn = query.value(1).toString();
        }
    }
    if (keyColumns == 1 && !keyColumn.isEmpty())
        return quoteIdentifier(keyColumn);
    // No name reaches the row id: the rows are read numbered in the table's order, as a
    // view's are, and can be looked at though not changed.
    return ViewRowKey;
}

bool SqliteDialect::isView(const QSqlDatabase& db, const QString& table) const
{
    QSqlQuery query = runQuery(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ?"), {table});
    // The name is bound rather than spliced into the SQL, so any table name is matched exactly as
    // given.
    return query.next();
}

QString SqliteDialect::orderTableSelectText(const QString& table) const
{
    return QStringLiteral("select top 1600000 *  from ") + table;
}

QVector<RowKey> SqliteDialect::loadKeys(const QSqlDatabase& db, const QString& sql, const QVariantList& binds,
                                        const QString& keyExpression) const
{
    sqlite3* connection = SqliteNative::handle(db);
    // Without a raw handle, the base class reads the keys through Qt.
    if (!connection)
        return Dialect::loadKeys(db, sql, binds, keyExpression);
    const SqliteNative::Statement statement = SqliteNative::prepare(connection, sql);
    sqlite3_stmt* stmt = statement.get();
    // SQLite parameters are 1-based, so value i goes to position i + 1.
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
    // The raw insert needs a live SQLite handle; any other connection keeps the generic prepared
    // insert.
    if (sqlite3* connection = SqliteNative::handle(db))
        return std::make_unique<SqliteNative::Insert>(connection, sql);
    return Dialect::prepareBulkInsert(db, sql, keyExpression);
}

} // namespace zorvex
