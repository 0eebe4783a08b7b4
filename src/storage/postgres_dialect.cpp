#include "storage/postgres_dialect.h"

#include "common/error.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zorvex {

namespace {

const QString Ctid = QStringLiteral("ctid");

bool isCtid(const QString& keyExpression)
{
    return keyExpression == Ctid;
}

// A tid "(block,offset)" packed into one integer: block in the high bits, offset in the low 16.
RowKey packTid(const QString& text)
{
    const QString inner = text.mid(1, text.size() - 2);
    const qsizetype comma = inner.indexOf(u',');
    return (inner.left(comma).toLongLong() << 16) | inner.mid(comma + 1).toLongLong();
}

QString unpackTid(RowKey key)
{
    return QStringLiteral("(%1,%2)").arg(key >> 16).arg(key & 0xffff);
}

} // namespace

const PostgresDialect& PostgresDialect::instance()
{
    static const PostgresDialect dialect;
    return dialect;
}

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
    if (fields.isEmpty())
        throw Error(QStringLiteral("relation \"%1\" does not exist").arg(table));
    return fields;
}

QString PostgresDialect::rowKeyExpression(const QSqlDatabase& db, const QString& table) const
{
    QSqlQuery primary = runQuery(db, QStringLiteral(
        "SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_index i "
        "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
        "WHERE i.indrelid = to_regclass(quote_ident(?)) AND i.indisprimary AND i.indnatts = 1"), {table});
    const auto isInteger = [](const QString& type) {
        return type == QLatin1String("integer") || type == QLatin1String("bigint") || type == QLatin1String("smallint");
    };
    if (primary.next() && isInteger(primary.value(1).toString()))
        return quoteIdentifier(primary.value(0).toString());
    for (const FieldInfo& f : fields(db, table)) {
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

QString PostgresDialect::keysMatch(const QString& keyExpression, int) const
{
    return isCtid(keyExpression) ? Ctid + QStringLiteral(" = ANY(?::tid[])")
                                 : keyExpression + QStringLiteral(" = ANY(?::bigint[])");
}

QVariantList PostgresDialect::keysParameters(const QString& keyExpression, const QVector<RowKey>& keys) const
{
    QStringList items;
    items.reserve(keys.size());
    for (RowKey key : keys)
        items.append(isCtid(keyExpression) ? u'"' + unpackTid(key) + u'"' : QString::number(key));
    return {QVariant(QString(u'{' + items.join(u',') + u'}'))};
}

QString PostgresDialect::returningKey(const QString& keyExpression) const
{
    return QStringLiteral(" RETURNING ") + keySelect(keyExpression);
}

QString PostgresDialect::nullSafeEquals(const QString& quotedColumn) const
{
    return quotedColumn + QStringLiteral(" IS NOT DISTINCT FROM ?");
}

QString PostgresDialect::columnType(const QString& declaredType) const
{
    const QString type = declaredType.trimmed().toLower();
    if (type == u"memo")
        return QStringLiteral("text");
    if (type == u"number")
        return QStringLiteral("double precision");
    if (type == u"currency")
        return QStringLiteral("numeric(19,4)");
    // The server pads char(n) with blanks; varchar(n) keeps the text as it was typed.
    if (type.startsWith(u"char("))
        return QStringLiteral("varchar") + declaredType.trimmed().mid(4);
    return declaredType;
}

QString PostgresDialect::orderTerm(const QString& quotedField, bool descending, FieldType type) const
{
    const bool text = type == FieldType::Text || type == FieldType::Memo;
    return quotedField + (text ? QStringLiteral(" COLLATE \"C\"") : QString())
        + (descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST"));
}

} // namespace zorvex
