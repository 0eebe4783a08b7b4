#include "storage/prepared_insert.h"

#include "common/error.h"

#include <QSqlError>

namespace zorvex {

namespace {

// Whether binding `next` where `bound` is bound already would bind the very same value: same
// type, same text or integer, and a null string is not the same as an empty one.
bool sameBinding(const QVariant& bound, const QVariant& next)
{
    if (bound.metaType() != next.metaType())
        return false;
    switch (next.typeId()) {
    case QMetaType::QString: {
        const QString& a = *static_cast<const QString*>(bound.constData());
        const QString& b = *static_cast<const QString*>(next.constData());
        return a.isNull() == b.isNull() && a == b;
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return bound == next;
    default:
        return false;
    }
}

} // namespace

QueryInsert::QueryInsert(const QSqlDatabase& db, const QString& sql, const Dialect& dialect, QString keyExpression)
    : m_query(db), m_dialect(dialect), m_keyExpression(std::move(keyExpression))
{
    const QString returning = m_dialect.returningKey(m_keyExpression);
    m_returnsKey = !returning.isEmpty();
    if (!m_query.prepare(sql + returning))
        throw EngineError(m_query.lastError().text());
}

RowKey QueryInsert::run(const BoundValues& values)
{
    if (m_bound.size() != values.size())
        m_bound = QVariantList(values.size());
    // Qt spends more on rebinding a value than SQLite on storing it, and rows of one import
    // repeat many values, so a value bound already stays.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = *values[i];
        if (sameBinding(m_bound[i], value))
            continue;
        m_query.bindValue(i, value);
        m_bound[i] = value;
    }
    if (!m_query.exec())
        throw EngineError(m_query.lastError().text());
    const RowKey key = !m_returnsKey ? m_query.lastInsertId().toLongLong()
                                     : (m_query.next() ? m_dialect.keyFromValue(m_keyExpression, m_query.value(0)) : RowKey(-1));
    m_query.finish(); // the statement is kept for the next row
    return key;
}

} // namespace zorvex
