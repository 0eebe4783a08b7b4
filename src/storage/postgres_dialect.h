#pragma once

#include "storage/dialect.h"

namespace zorvex {

// The server engine (PostgreSQL through QPSQL). Rows are keyed by the table's single-column
// integer primary key, else by a unique NOT NULL integer column named ID (any letter case),
// else by the row's physical address `ctid`, which moves on update: updates return the new one.
// Text sorts by bytes (COLLATE "C") and NULLs come first ascending and last descending, as on
// SQLite.
class PostgresDialect : public Dialect {
public:
    QStringList listTables(const QSqlDatabase& db) const override;
    FieldList fields(const QSqlDatabase& db, const QString& table) const override;
    QString rowKeyExpression(const QSqlDatabase& db, const QString& table) const override;
    bool isView(const QSqlDatabase& db, const QString& table) const override;
    QString orderTableSelectText(const QString& table) const override;
    int orderTableRowLimit() const override { return 0; }

    QString keySelect(const QString& keyExpression) const override;
    RowKey keyFromValue(const QString& keyExpression, const QVariant& value) const override;
    QVariant keyParameter(const QString& keyExpression, RowKey key) const override;
    QString keyMatches(const QString& keyExpression) const override;
    QString keysMatch(const QString& keyExpression, int count) const override;
    QVariantList keysParameters(const QString& keyExpression, const QVector<RowKey>& keys) const override;
    QString returningKey(const QString& keyExpression) const override;
    QString nullSafeEquals(const QString& quotedColumn) const override;
    QString orderTerm(const QString& quotedField, bool descending, FieldType type) const override;
    // The server's names for the table-file types it lacks: memo is text, number double precision.
    QString columnType(const QString& declaredType) const override;
    // char(n) values without the blank padding the server adds: cast to text, which drops it.
    QString selectColumn(const FieldInfo& field) const override;
    bool isConnectionLost(const QSqlDatabase& db) const override;
    QString containsMatch(const QString& quotedField, bool folded = true) const override;
    // The server cuts longer names to 63 bytes without a word.
    int identifierByteLimit() const override { return 63; }

    static const PostgresDialect& instance();
};

} // namespace zorvex
