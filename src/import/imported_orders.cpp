#include "import/imported_orders.h"

#include "storage/dataset.h"
#include "storage/dialect.h"

#include "common/error.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zorvex {

ImportedOrders::ImportedOrders(const Dataset& orders, const QString& table, const QString& field)
    : m_orders(orders)
{
    const Dialect& dialect = *orders.dialect();
    const QString column = dialect.quoteIdentifier(field);
    // Numbers come back as the program reads them (a server's char(n) without its blank padding),
    // so they compare equal to the file's; the condition keeps the column itself for its index.
    const int fieldIndex = orders.fieldIndex(field);
    const QString selected = fieldIndex >= 0 ? dialect.selectColumn(orders.fields()[fieldIndex]) : column;
    m_select = QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 IN (").arg(selected, dialect.quoteIdentifier(table), column);
    const QString index = dialect.quoteIdentifier(QStringLiteral("zorvex_import_order_numbers"));
    m_createIndex = QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(index, dialect.quoteIdentifier(table), column);
    m_dropIndex = QStringLiteral("DROP INDEX %1").arg(index);
}

void ImportedOrders::addLookupIndex()
{
    // A failed statement aborts a PostgreSQL transaction, so the server keeps plain scans.
    if (m_orders.database().driverName() != u"QSQLITE")
        return;
    QSqlQuery query(m_orders.database());
    m_hasIndex = query.exec(m_createIndex);
}

void ImportedOrders::dropLookupIndex()
{
    if (!m_hasIndex)
        return;
    QSqlQuery query(m_orders.database());
    if (!query.exec(m_dropIndex))
        throw Error(QStringLiteral("不能完成导入：%1").arg(query.lastError().text()));
    m_hasIndex = false;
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
