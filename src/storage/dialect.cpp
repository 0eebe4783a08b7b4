#include "storage/dialect.h"

#include "common/error.h"
#include "storage/prepared_insert.h"
#include "storage/statement.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zorvex {

QString Dialect::quoteIdentifier(const QString& name) const
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

namespace {

// The end of the column name that starts at `from`: past a quoted name, else at the first space.
qsizetype columnNameEnd(const QString& line, qsizetype from)
{
    const QChar open = line.at(from);
    if (open == u'"' || open == u'[' || open == u'`') {
        const QChar close = open == u'[' ? QChar(u']') : open;
        const qsizetype end = line.indexOf(close, from + 1);
        return end < 0 ? line.size() : end + 1;
    }
    qsizetype i = from;
    while (i < line.size() && !line.at(i).isSpace())
        ++i;
    return i;
}

} // namespace

QString Dialect::createTableSql(const QString& table, const QStringList& columnLines) const
{
    QStringList lines{QStringLiteral("create Table ") + quoteIdentifier(table)};
    for (const QString& line : columnLines) {
        // A line is "[(]name type[(size)][,|)]": only the type word and its size are replaced.
        qsizetype i = 0;
        while (i < line.size() && (line.at(i).isSpace() || line.at(i) == u'('))
            ++i;
        if (i >= line.size() || line.at(i) == u')') {
            lines.append(line);
            continue;
        }
        i = columnNameEnd(line, i);
        while (i < line.size() && line.at(i).isSpace())
            ++i;
        const qsizetype typeStart = i;
        while (i < line.size() && (line.at(i).isLetterOrNumber() || line.at(i) == u'_'))
            ++i;
        if (i == typeStart) {
            lines.append(line);
            continue;
        }
        if (i < line.size() && line.at(i) == u'(') {
            const qsizetype close = line.indexOf(u')', i);
            if (close > i)
                i = close + 1;
        }
        lines.append(line.left(typeStart) + columnType(line.mid(typeStart, i - typeStart)) + line.mid(i));
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString Dialect::keysMatch(const QString& keyExpression, int count) const
{
    QString marks;
    marks.reserve(count * 2);
    for (int i = 0; i < count; ++i)
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    return keyExpression + QStringLiteral(" IN (") + marks + u')';
}

QVariantList Dialect::keysParameters(const QString& keyExpression, const QVector<RowKey>& keys) const
{
    QVariantList out;
    out.reserve(keys.size());
    for (RowKey key : keys)
        out.append(keyParameter(keyExpression, key));
    return out;
}

std::unique_ptr<PreparedInsert> Dialect::prepareInsert(const QSqlDatabase& db, const QString& sql,
                                                       const QString& keyExpression) const
{
    return std::make_unique<QueryInsert>(db, sql, *this, keyExpression);
}

std::unique_ptr<PreparedInsert> Dialect::prepareBulkInsert(const QSqlDatabase& db, const QString& sql,
                                                           const QString& keyExpression) const
{
    return prepareInsert(db, sql, keyExpression);
}

QString Dialect::orderTerm(const QString& quotedField, bool descending, FieldType) const
{
    return descending ? quotedField + QStringLiteral(" DESC") : quotedField;
}

QString Dialect::limitClause(int rowLimit) const
{
    return rowLimit > 0 ? QStringLiteral(" LIMIT %1").arg(rowLimit) : QString();
}

QString Dialect::whereClause(const Statement& statement) const
{
    QStringList parts;
    for (const Condition& c : statement.conditions())
        parts.append(u'(' + c.sql + u')');
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QVariantList Dialect::binds(const Statement& statement) const
{
    QVariantList out;
    for (const Condition& c : statement.conditions())
        out += c.binds;
    return out;
}

QString Dialect::keysSql(const Statement& statement, const FieldList& fields, const QString& keyExpression,
                         bool reversed, int limit) const
{
    QStringList order;
    for (const OrderTerm& term : statement.orderTerms()) {
        const int index = indexOfField(fields, term.field);
        const FieldType type = index >= 0 ? fields[index].type : FieldType::Text;
        const QString quoted = quoteIdentifier(term.field);
        const bool descending = term.descending != reversed;
        // The row key is never NULL: ordered plainly by it, the server walks its index instead
        // of sorting the whole table for the first page.
        if (quoted == keyExpression)
            order.append(descending ? quoted + QStringLiteral(" DESC") : quoted);
        else
            order.append(orderTerm(quoted, descending, type));
    }
    order.append(keyExpression + (reversed ? QStringLiteral(" DESC") : QString()));
    return QStringLiteral("SELECT ") + keySelect(keyExpression) + QStringLiteral(" FROM ") + quoteIdentifier(statement.table())
        + whereClause(statement) + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "))
        + limitClause(limit);
}

QString Dialect::insertSql(const QString& table, const QStringList& columns) const
{
    if (columns.isEmpty())
        return QStringLiteral("INSERT INTO ") + quoteIdentifier(table) + QStringLiteral(" DEFAULT VALUES");
    QStringList quoted;
    for (const QString& column : columns)
        quoted.append(quoteIdentifier(column));
    return QStringLiteral("INSERT INTO ") + quoteIdentifier(table) + QStringLiteral(" (") + quoted.join(u',')
        + QStringLiteral(") VALUES (") + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')';
}

QString Dialect::updateSql(const QString& table, const QStringList& columns, const QString& keyExpression) const
{
    QStringList assignments, unchanged;
    for (const QString& column : columns) {
        const QString quoted = quoteIdentifier(column);
        assignments.append(quoted + QStringLiteral("=?"));
        unchanged.append(nullSafeEquals(quoted));
    }
    return QStringLiteral("UPDATE ") + quoteIdentifier(table) + QStringLiteral(" SET ") + assignments.join(u',')
        + QStringLiteral(" WHERE ") + keyMatches(keyExpression) + QStringLiteral(" AND ")
        + unchanged.join(QStringLiteral(" AND ")) + returningKey(keyExpression);
}

QString Dialect::deleteKeySql(const QString& table, const QString& keyExpression) const
{
    return QStringLiteral("DELETE FROM ") + quoteIdentifier(table) + QStringLiteral(" WHERE ") + keyMatches(keyExpression);
}

QString Dialect::deleteSql(const Statement& statement) const
{
    return QStringLiteral("DELETE FROM ") + quoteIdentifier(statement.table()) + whereClause(statement);
}

QString Dialect::countSql(const Statement& statement) const
{
    return QStringLiteral("SELECT count(*) FROM ") + quoteIdentifier(statement.table()) + whereClause(statement);
}

qint64 Dialect::countRows(const QSqlDatabase& db, const Statement& statement) const
{
    QSqlQuery query = runQuery(db, countSql(statement), binds(statement));
    if (!query.next())
        throw Error(query.lastError().text());
    return query.value(0).toLongLong();
}

QVector<RowKey> Dialect::loadKeys(const QSqlDatabase& db, const QString& sql, const QVariantList& binds,
                                  const QString& keyExpression) const
{
    QSqlQuery query = runQuery(db, sql, binds);
    QVector<RowKey> keys;
    while (query.next())
        keys.append(keyFromValue(keyExpression, query.value(0)));
    return keys;
}

QSqlQuery runQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& binds)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw Error(query.lastError().text());
    for (const QVariant& v : binds)
        query.addBindValue(v);
    if (!query.exec())
        throw Error(query.lastError().text());
    return query;
}

} // namespace zorvex
