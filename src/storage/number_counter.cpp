#include "storage/number_counter.h"

#include "common/error.h"
#include "storage/transaction.h"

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

namespace {

void execOrThrow(QSqlQuery& query, const QString& sql)
{
    if (!query.exec(sql))
        throw Error(query.lastError().text());
}

// Seats wait for each other here: the counter row is created once, and an issue never reads a
// row version another seat is replacing (that update would find no row and fail).
void lockServerCounter(QSqlQuery& query)
{
    execOrThrow(query, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('zorvex 序号'))"));
}

} // namespace

NumberCounter NumberCounter::onServer(QSqlDatabase server, qint64 localValue)
{
    Transaction transaction(server);
    QSqlQuery query(server);
    lockServerCounter(query);
    execOrThrow(query, QStringLiteral("CREATE TABLE IF NOT EXISTS \"序号\" (\"编号1\" bigint)"));
    if (!query.prepare(QStringLiteral("INSERT INTO \"序号\" (\"编号1\") SELECT ? WHERE NOT EXISTS (SELECT 1 FROM \"序号\")")))
        throw Error(query.lastError().text());
    query.addBindValue(localValue);
    if (!query.exec())
        throw Error(query.lastError().text());
    transaction.commit();
    NumberCounter counter(server);
    counter.m_server = true;
    return counter;
}

QString NumberCounter::issueNext()
{
    // One statement reads, adds one and writes back, so two seats never get the same number.
    if (m_server) {
        Transaction transaction(m_db);
        QSqlQuery query(m_db);
        lockServerCounter(query);
        const qint64 issued = incremented(query, QStringLiteral(
            "UPDATE \"序号\" SET \"编号1\" = coalesce(\"编号1\", 0) + 1 "
            "WHERE ctid = (SELECT min(ctid) FROM \"序号\") RETURNING \"编号1\""));
        transaction.commit();
        return format(issued);
    }
    QSqlQuery query(m_db);
    return format(incremented(query, QStringLiteral(
        "UPDATE 序号 SET 编号1 = coalesce(CAST(编号1 AS INTEGER), 0) + 1 "
        "WHERE rowid = (SELECT min(rowid) FROM 序号) RETURNING 编号1")));
}

qint64 NumberCounter::incremented(QSqlQuery& query, const QString& sql)
{
    execOrThrow(query, sql);
    if (!query.next())
        throw Error(QStringLiteral("表 序号 中没有记录。"));
    const qint64 issued = query.value(0).toLongLong();
    query.finish();
    return issued;
}

QString NumberCounter::format(qint64 number)
{
    return QString::number(number).rightJustified(7, u'0');
}

} // namespace zorvex
