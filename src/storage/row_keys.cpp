#include "storage/row_keys.h"

#include <QSet>

namespace zorvex {

void RowKeys::setComplete(QVector<RowKey> keys)
{
    m_head = std::move(keys);
    m_tail.clear();
    m_loadAll = nullptr;
    m_count = int(m_head.size());
}

void RowKeys::setPartial(int count, QVector<RowKey> head, int tailRows, Loader loadTail, Loader loadAll)
{
    m_count = count;
    m_head = std::move(head);
    m_tail.clear();
    m_tailRows = tailRows;
    m_loadTail = std::move(loadTail);
    m_loadAll = std::move(loadAll);
    if (m_head.size() >= m_count)
        complete();
}

void RowKeys::ensureTail() const
{
    if (!m_loadTail)
        return;
    // Rows appended since opening stay after the tail that was there at opening; where the
    // engine already lists them among its last rows they are taken out there.
    QVector<RowKey> tail = m_loadTail();
    m_loadTail = nullptr;
    if (!m_tail.isEmpty()) {
        const QSet<RowKey> appended(m_tail.cbegin(), m_tail.cend());
        tail.removeIf([&appended](RowKey key) { return appended.contains(key); });
    }
    tail.append(m_tail);
    m_tail = std::move(tail);
}

qsizetype RowKeys::tailIndex(int row) const
{
    const int fromEnd = m_count - row;
    // Before it is read, the tail will hold its rows and those appended since opening.
    if (fromEnd > m_tail.size() + (m_loadTail ? m_tailRows : 0))
        return -1;
    ensureTail();
    return fromEnd <= m_tail.size() ? m_tail.size() - fromEnd : -1;
}

void RowKeys::clear()
{
    setComplete({});
}

void RowKeys::complete() const
{
    if (!m_loadAll)
        return;
    QVector<RowKey> all = m_loadAll();
    m_head = std::move(all);
    m_tail.clear();
    m_loadTail = nullptr;
    m_loadAll = nullptr;
    // Rows appended since opening are now in their place in the statement's order.
    m_count = int(m_head.size());
}

RowKey RowKeys::at(int row) const
{
    if (row < 0 || row >= m_count)
        return -1;
    if (m_loadAll) {
        if (row < m_head.size())
            return m_head[row];
        if (const qsizetype at = tailIndex(row); at >= 0)
            return m_tail[at];
        complete();
    }
    return m_head.value(row, -1);
}

qsizetype RowKeys::indexOf(RowKey key) const
{
    complete();
    return m_head.indexOf(key);
}

void RowKeys::append(RowKey key)
{
    if (m_loadAll)
        m_tail.append(key);
    else
        m_head.append(key);
    ++m_count;
}

void RowKeys::replace(int row, RowKey key)
{
    if (row < 0 || row >= m_count)
        return;
    if (m_loadAll) {
        if (row < m_head.size()) {
            m_head[row] = key;
            return;
        }
        if (const qsizetype at = tailIndex(row); at >= 0) {
            m_tail[at] = key;
            return;
        }
        complete();
    }
    m_head[row] = key;
}

int RowKeys::remove(const QSet<RowKey>& keys, int before)
{
    complete();
    int removedBefore = 0;
    QVector<RowKey> kept;
    kept.reserve(m_head.size());
    for (int row = 0; row < m_head.size(); ++row) {
        if (keys.contains(m_head[row])) {
            if (row < before)
                ++removedBefore;
        } else {
            kept.append(m_head[row]);
        }
    }
    m_head = std::move(kept);
    m_count = int(m_head.size());
    return removedBefore;
}

} // namespace zorvex
