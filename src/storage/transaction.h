#pragma once

#include "common/error.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace zorvex {

// One database transaction: rolled back unless commit() is reached, so an exception between
// begin and commit leaves the tables as they were.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db) : m_db(std::move(db))
    {
        if (!m_db.transaction())
            throw EngineError(m_db.lastError().text());
    }
    ~Transaction()
    {
        if (!m_done)
            m_db.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        if (!m_db.commit()) {
            const QString text = m_db.lastError().text();
            m_db.rollback();
            m_done = true;
            throw EngineError(text);
        }
        m_done = true;
    }

private:
    QSqlDatabase m_db;
    bool m_done = false;
};

} // namespace zorvex
