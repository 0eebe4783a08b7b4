#include "storage/dialect.h"

#include "common/error.h"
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

QString Dialect::keysSql(const Statement& statement, const QString& keyExpression) const
{
    QStringList order;
    for (const OrderTerm& term : statement.orderTerms())
        order.append(quoteIdentifier(term.field) + (term.descending ? QStringLiteral(" DESC") : QString()));
    order.append(keyExpression);
    return QStringLiteral("SELECT ") + keyExpression + QStringLiteral(" FROM ") + quoteIdentifier(statement.table())
        + whereClause(statement) + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "))
        + limitClause(statement.rowLimit());
}

QVector<RowKey> Dialect::loadKeys(const QSqlDatabase& db, const QString& sql, const QVariantList& binds) const
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw Error(query.lastError().text());
    for (const QVariant& v : binds)
        query.addBindValue(v);
    if (!query.exec())
        throw Error(query.lastError().text());
    QVector<RowKey> keys;
    while (query.next())
        keys.append(query.value(0).toLongLong());
    return keys;
}

} // namespace zorvex
