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

QString NumberCounter::issueNext()
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("UPDATE 序号 SET 编号1 = coalesce(CAST(编号1 AS INTEGER), 0) + 1 "
                                   "WHERE rowid = (SELECT min(rowid) FROM 序号) RETURNING 编号1")))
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
