#include "import/imported_orders.h"

#include "storage/dataset.h"
#include "storage/dialect.h"

#include <QSqlQuery>

namespace zorvex {

ImportedOrders::ImportedOrders(const Dataset& orders, const QString& table, const QString& field)
    : m_orders(orders)
{
    const Dialect& dialect = *orders.dialect();
    const QString column = dialect.quoteIdentifier(field);
    m_select = QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IN (").arg(column, dialect.quoteIdentifier(table));
}

QSet<QString> ImportedOrders::existing(const QStringList& numbers) const
{
    QVariantList binds;
    for (const QString& number : numbers) {
        if (!number.isEmpty())
            binds.append(number);
    }
    if (binds.isEmpty())
        return {};
    QString sql = m_select;
    for (qsizetype i = 0; i < binds.size(); ++i)
        sql += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    sql += u')';
    QSqlQuery query = runQuery(m_orders.database(), sql, binds);
    QSet<QString> found;
    while (query.next())
        found.insert(query.value(0).toString());
    return found;
}

} // namespace zorvex
