#pragma once

#include "storage/dialect.h"

#include <QSet>
#include <QVector>
#include <functional>

namespace zorvex {

// The row keys of an open statement, in its order. A large result starts with only its count,
// its first keys and its last keys, so opening costs about what counting does; the whole list
// is read once, on first need (a jump into the middle, a search by key, a deletion).
class RowKeys {
public:
    using Loader = std::function<QVector<RowKey>()>;

    void setComplete(QVector<RowKey> keys);
    // `head` are the first keys; `loadTail` reads the last `tailRows` (in order) when one of them
    // is first asked for, so opening a sorted result scans it once; `loadAll` reads every key.
    void setPartial(int count, QVector<RowKey> head, int tailRows, Loader loadTail, Loader loadAll);
    void clear();

    int size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    bool isComplete() const { return !m_loadAll; }
    // Reads the whole list now, e.g. before the rows it would list change.
    void ensureComplete() const { complete(); }

    // The key at `row` (0-based); -1 outside 0..size()-1.
    RowKey at(int row) const;
    qsizetype indexOf(RowKey key) const;
    void append(RowKey key);
    // A row's key changed (an engine whose keys move on update).
    void replace(int row, RowKey key);
    // Removes the given keys in one pass; returns how many of them stood before row `before`.
    int remove(const QSet<RowKey>& keys, int before);

private:
    void complete() const;
    void ensureTail() const;
    // Where `row` (past the head) stands in the tail, read for it when it can stand there; -1
    // when it is not among the last rows.
    qsizetype tailIndex(int row) const;

    mutable QVector<RowKey> m_head; // the complete list once loaded
    mutable QVector<RowKey> m_tail;
    mutable Loader m_loadTail;      // set while the tail is not read yet
    int m_tailRows = 0;             // how many keys m_loadTail reads
    mutable Loader m_loadAll;       // set while only head and tail are known
    mutable int m_count = 0;
};

} // namespace zorvex
