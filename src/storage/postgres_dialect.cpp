/*
 * Implements the PostgreSQL dialect: catalog reads and SQL fragments. Queries on pg_class,
 * pg_attribute and pg_index list tables, read column types and choose how rows are keyed. The key
 * expression that rowKeyExpression chooses then steers every key helper, each of which branches on
 * whether it is ctid. A ctid travels through the program as one packed integer and goes back to
 * the server as tid text, singly or inside an array literal; other keys travel as plain integers.
 * The type-mapping, sorting and text-matching fragments bring the server's results close to
 * SQLite's.
 */
#include "storage/postgres_dialect.h"

#include "common/error.h"
#include "storage/letter_fold.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <libpq-fe.h>

namespace zorvex {

namespace {

// The fallback key expression, and also the marker every key helper tests for.
const QString Ctid = QStringLiteral("ctid");

bool isCtid(const QString& keyExpression)
{
    return keyExpression == Ctid;
}

// A tid "(block,offset)" packed into one integer: block in the high bits, offset in the low 16.
RowKey packTid(const QString& text)
{
    // The parentheses are stripped first. For "(3,7)" the inner text is "3,7" with the comma at 1,
    // so the key is 3 << 16 | 7 = 196615.
    const QString inner = text.mid(1, text.size() - 2);
    const qsizetype comma = inner.indexOf(u',');
    return (inner.left(comma).toLongLong() << 16) | inner.mid(comma + 1).toLongLong();
}

// Reverses packTid: 196615 >> 16 = 3 and 196615 & 0xffff = 7, giving "(3,7)".
QString unpackTid(RowKey key)
{
    return QStringLiteral("(%1,%2)").arg(key >> 16).arg(key & 0xffff);
}

} // namespace

const PostgresDialect& PostgresDialect::instance()
{
    // One shared instance, built on the first call; function-local statics are initialised once
    // even across threads.
    static const PostgresDialect dialect;
    return dialect;
}

// The relkind list keeps ordinary, partitioned and materialized tables and views.
// pg_table_is_visible keeps only the names the search path reaches without a schema.
QStringList PostgresDialect::listTables(const QSqlDatabase& db) const
{
    // Tables and views of the user's schemas, in creation order.
    QSqlQuery query = runQuery(db, QStringLiteral(
        "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relkind IN ('r', 'v', 'p', 'm') AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
        "AND n.nspname NOT LIKE 'pg\\_toast%' AND pg_catalog.pg_table_is_visible(c.oid) ORDER BY c.oid"));
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

// quote_ident makes the lookup match the name exactly as spelled. For a name that does not
// resolve, to_regclass gives null and no rows come back.
FieldList PostgresDialect::fields(const QSqlDatabase& db, const QString& table) const
{
    QSqlQuery query = runQuery(db, QStringLiteral(
        "SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
        "WHERE a.attrelid = to_regclass(quote_ident(?)) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"),
        {table});
    FieldList fields;
    while (query.next()) {
        QString type = query.value(1).toString();
        // An unbounded varchar holds any length, like a memo.
        if (type == QLatin1String("character varying"))
            type = QStringLiteral("memo");
        fields.append(fieldFromDeclaredType(query.value(0).toString(), type));
    }
    // No columns means the relation was not found. This throws EngineError, the type that
    // openOrderTable's reconnect-and-retry catches.
    if (fields.isEmpty())
        throw EngineError(QStringLiteral("relation \"%1\" does not exist").arg(table));
    return fields;
}

bool PostgresDialect::isView(const QSqlDatabase& db, const QString& table) const
{
    QSqlQuery query = runQuery(db, QStringLiteral("SELECT 1 FROM pg_class WHERE oid = to_regclass(quote_ident(?)) "
                                                  "AND relkind IN ('v', 'm')"), {table});
    return query.next();
}

QString PostgresDialect::rowKeyExpression(const QSqlDatabase& db, const QString& table) const
{
    if (isView(db, table))
        return ViewRowKey;
    // indnatts = 1 leaves composite primary keys out.
    QSqlQuery primary = runQuery(db, QStringLiteral(
        "SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_index i "
        "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
        "WHERE i.indrelid = to_regclass(quote_ident(?)) AND i.indisprimary AND i.indnatts = 1"), {table});
    const auto isInteger = [](const QString& type) {
        return type == QLatin1String("integer") || type == QLatin1String("bigint") || type == QLatin1String("smallint");
    };
    // Only an integer primary key fits a RowKey; any other type falls through to the ID search.
    if (primary.next() && isInteger(primary.value(1).toString()))
        return quoteIdentifier(primary.value(0).toString());
    for (const FieldInfo& f : fields(db, table)) {
        // An integer column named ID qualifies only when it alone carries a unique index and is
        // NOT NULL, so each row has one distinct value.
        if (f.name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 && f.type == FieldType::Integer) {
            QSqlQuery unique = runQuery(db, QStringLiteral(
                "SELECT 1 FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
                "WHERE i.indrelid = to_regclass(quote_ident(?)) AND i.indisunique AND i.indnatts = 1 AND a.attname = ? "
                "AND a.attnotnull"),
                {table, f.name});
            if (unique.next())
                return quoteIdentifier(f.name);
        }
    }
    return Ctid;
}

QString PostgresDialect::orderTableSelectText(const QString& table) const
{
    return QStringLiteral("select  *  from ") + table;
}

QString PostgresDialect::keySelect(const QString& keyExpression) const
{
    // Named apart: an output column called ctid would make ORDER BY ctid sort the text.
    return isCtid(keyExpression) ? Ctid + QStringLiteral("::text AS zorvex_row_key") : keyExpression;
}

RowKey PostgresDialect::keyFromValue(const QString& keyExpression, const QVariant& value) const
{
    // A ctid arrives as text such as "(3,7)" because keySelect casts it; other keys are read as
    // integers.
    return isCtid(keyExpression) ? packTid(value.toString()) : value.toLongLong();
}

QVariant PostgresDialect::keyParameter(const QString& keyExpression, RowKey key) const
{
    return isCtid(keyExpression) ? QVariant(unpackTid(key)) : QVariant(key);
}

QString PostgresDialect::keyMatches(const QString& keyExpression) const
{
    return isCtid(keyExpression) ? Ctid + QStringLiteral(" = ?::tid") : keyExpression + QStringLiteral(" = ?");
}

// The count is unused because all keys go as one array parameter, so the text is the same for any
// number of keys.
QString PostgresDialect::keysMatch(const QString& keyExpression, int) const
{
    return isCtid(keyExpression) ? Ctid + QStringLiteral(" = ANY(?::tid[])")
                                 : keyExpression + QStringLiteral(" = ANY(?::bigint[])");
}

QVariantList PostgresDialect::keysParameters(const QString& keyExpression, const QVector<RowKey>& keys) const
{
    QStringList items;
    items.reserve(keys.size());
    // Tids are double-quoted in the array literal because they contain commas. For example, (3,7)
    // and (0,1) give {"(3,7)","(0,1)"}, while integer keys give {5,9}.
    for (RowKey key : keys)
        items.append(isCtid(keyExpression) ? u'"' + unpackTid(key) + u'"' : QString::number(key));
    return {QVariant(QString(u'{' + items.join(u',') + u'}'))};
}

QString PostgresDialect::returningKey(const QString& keyExpression) const
{
    // This is never empty, so QueryInsert reads the new row's key from the result rather than from
    // the driver's last insert id.
    return QStringLiteral(" RETURNING ") + keySelect(keyExpression);
}

QString PostgresDialect::nullSafeEquals(const QString& quotedColumn) const
{
    // Unlike =, this treats two NULLs as equal, so a NULL parameter matches a NULL column.
    return quotedColumn + QStringLiteral(" IS NOT DISTINCT FROM ?");
}

QString PostgresDialect::columnType(const QString& declaredType) const
{
    // Matching ignores case and surrounding blanks; an unknown type passes through trimmed but in
    // its original case.
    const QString declared = declaredType.trimmed();
    const QString t = declared.toLower();
    if (t == u"memo" || t == u"longtext" || t == u"string")
        return QStringLiteral("text");
    if (t == u"number" || t == u"double" || t == u"float")
        return QStringLiteral("double precision");
    if (t == u"currency")
        return QStringLiteral("numeric(19,4)");
    if (t == u"counter" || t == u"long")
        return QStringLiteral("integer");
    if (t == u"datetime")
        return QStringLiteral("timestamp");
    // A time of day is kept as the text typed, as on SQLite.
    if (t == u"time")
        return QStringLiteral("varchar(30)");
    return declared;
}

bool PostgresDialect::isConnectionLost(const QSqlDatabase& db) const
{
    if (!db.isOpen())
        return true;
    // The QPSQL driver hands out its PGconn pointer inside a QVariant. A missing handle or a null
    // connection counts as lost, and so does a bad status.
    const QVariant handle = db.driver()->handle();
    auto* connection = handle.isValid() ? *static_cast<PGconn* const*>(handle.data()) : nullptr;
    return !connection || PQstatus(connection) == CONNECTION_BAD;
}

QString PostgresDialect::selectColumn(const FieldInfo& field) const
{
    const QString quoted = quoteIdentifier(field.name);
    // Only fixed-length columns, declared as character or character(n), get the cast; varchar and
    // text are selected unchanged.
    const bool padded = field.declaredType == QLatin1String("character") || field.declaredType.startsWith(QLatin1String("character("));
    return padded ? quoted + QStringLiteral("::text") : quoted;
}

QString PostgresDialect::containsMatch(const QString& quotedField, bool folded) const
{
    // Numbers and dates are matched on their text, as SQLite does; letters fold by the
    // program's own table, whatever the server's locale.
    const QString text = QStringLiteral("CAST(") + quotedField + QStringLiteral(" AS text)");
    return (folded ? LetterFold::postgresExpression(text) : text) + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

QString PostgresDialect::orderTerm(const QString& quotedField, bool descending, FieldType type) const
{
    // Only text and memo fields get byte order; numbers and dates sort by their own type.
    const bool text = type == FieldType::Text || type == FieldType::Memo;
    return quotedField + (text ? QStringLiteral(" COLLATE \"C\"") : QString())
        + (descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST"));
}

} // namespace zorvex
