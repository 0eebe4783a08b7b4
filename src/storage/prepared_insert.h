#pragma once

#include "storage/dialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>
#include <QVariantList>

namespace zorvex {

// The values of one row, in the statement's order; they stay the caller's, so none is copied.
using BoundValues = QVarLengthArray<const QVariant*, 64>;

// One INSERT prepared once and run for many rows with new values.
class PreparedInsert {
public:
    virtual ~PreparedInsert() = default;
    // Inserts one row with `values` bound in order and returns its key. Throws Error with the
    // engine's text on failure.
    virtual RowKey run(const BoundValues& values) = 0;
};

// The portable insert through QSqlQuery. The key comes from the statement's RETURNING clause
// when the dialect adds one, else from the driver's last insert id.
class QueryInsert : public PreparedInsert {
public:
    QueryInsert(const QSqlDatabase& db, const QString& sql, const Dialect& dialect, QString keyExpression);
    RowKey run(const BoundValues& values) override;

private:
    QSqlQuery m_query;
    const Dialect& m_dialect;
    QString m_keyExpression;
    bool m_returnsKey;
    // The values last bound, which stay bound between runs.
    QVariantList m_bound;
};

} // namespace zorvex
