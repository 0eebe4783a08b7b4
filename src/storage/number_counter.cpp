#include "storage/number_counter.h"

#include "common/error.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zorvex {

qint64 NumberCounter::current() const
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("Select * from 序号")))
        throw Error(query.lastError().text());
    if (!query.next())
        throw Error(QStringLiteral("表 序号 中没有记录。"));
    return query.value(QStringLiteral("编号1")).toLongLong();
}

NumberCounter NumberCounter::onServer(QSqlDatabase server, qint64 localValue)
{
    QSqlQuery query(server);
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"序号\" (\"编号1\" bigint)")))
        throw Error(query.lastError().text());
    if (!query.prepare(QStringLiteral("INSERT INTO \"序号\" (\"编号1\") SELECT ? WHERE NOT EXISTS (SELECT 1 FROM \"序号\")")))
        throw Error(query.lastError().text());
    query.addBindValue(localValue);
    if (!query.exec())
        throw Error(query.lastError().text());
    NumberCounter counter(server);
    counter.m_server = true;
    return counter;
}

QString NumberCounter::issueNext()
{
    QSqlQuery query(m_db);
    // One statement reads, adds one and writes back, so two seats never get the same number.
    const QString sql = m_server
        ? QStringLiteral("UPDATE \"序号\" SET \"编号1\" = coalesce(\"编号1\", 0) + 1 "
                         "WHERE ctid = (SELECT min(ctid) FROM \"序号\") RETURNING \"编号1\"")
        : QStringLiteral("UPDATE 序号 SET 编号1 = coalesce(CAST(编号1 AS INTEGER), 0) + 1 "
                         "WHERE rowid = (SELECT min(rowid) FROM 序号) RETURNING 编号1");
    if (!query.exec(sql))
        throw Error(query.lastError().text());
    if (!query.next())
        throw Error(QStringLiteral("表 序号 中没有记录。"));
    const qint64 issued = query.value(0).toLongLong();
    query.finish();
    return format(issued);
}

QString NumberCounter::format(qint64 number)
{
    return QString::number(number).rightJustified(7, u'0');
}

} // namespace zorvex
