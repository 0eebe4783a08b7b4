#include "storage/number_counter.h"

#include "common/error.h"
#include "storage/databases.h"
#include "storage/postgres_dialect.h"
#include "storage/server_connection.h"
#include "storage/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace zorvex {

qint64 NumberCounter::current() const
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("Select * from 序号")))
        throw Error(QStringLiteral("不能读取%1中的表 序号。（%2）").arg(databaseLabel(m_db), query.lastError().text().trimmed()));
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
    try {
        try {
            return issue();
        } catch (const Error&) {
            // A lost server session shows only when a statement fails: connect again once.
            if (!m_server || !reconnectIfLost(m_db, PostgresDialect::instance()))
                throw;
        }
        return issue();
    } catch (const ConnectionLost&) {
        throw;
    } catch (const Error& e) {
        // A file this user may not write (a read-only folder) is named, not left to the engine's words.
        throw Error(QStringLiteral("不能写入%1中的表 序号，没有发出商函编号。（%2）").arg(databaseLabel(m_db), e.message().trimmed()));
    }
}

QString NumberCounter::issue()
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

bool NumberCounter::giveBack(qint64 number)
{
    // The counter only steps back from the very number given back, in one statement, so a
    // number another add took in the meantime is never issued twice.
    const QString sql = m_server
        ? QStringLiteral("UPDATE \"序号\" SET \"编号1\" = \"编号1\" - 1 WHERE ctid = (SELECT min(ctid) FROM \"序号\") AND \"编号1\" = ?")
        : QStringLiteral("UPDATE 序号 SET 编号1 = 编号1 - 1 WHERE rowid = (SELECT min(rowid) FROM 序号) AND CAST(编号1 AS INTEGER) = ?");
    std::optional<Transaction> transaction;
    QSqlQuery query(m_db);
    if (m_server) {
        transaction.emplace(m_db);
        lockServerCounter(query);
    }
    if (!query.prepare(sql))
        throw Error(query.lastError().text());
    query.addBindValue(number);
    if (!query.exec())
        throw Error(query.lastError().text());
    const bool taken = query.numRowsAffected() == 1;
    if (transaction)
        transaction->commit();
    return taken;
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
