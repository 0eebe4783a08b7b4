#pragma once

#include "storage/dialect.h"

namespace zorvex {

// The embedded engine: one SQLite file per database, rows keyed by rowid.
class SqliteDialect : public Dialect {
public:
    QStringList listTables(const QSqlDatabase& db) const override;
    FieldList fields(const QSqlDatabase& db, const QString& table) const override;
    QString rowKeyExpression(const QSqlDatabase& db, const QString& table) const override;
    QString orderTableSelectText(const QString& table) const override;
    int orderTableRowLimit() const override { return 1600000; }
    // No LIMIT in the SQL: SQLite sorts a limited ORDER BY through a slow top-N path (fifteen
    // times slower on a text column), so the dataset stops at the ceiling while reading keys.
    // Reads keys straight from the SQLite handle: a million rows in a fraction of a second.
    QVector<RowKey> loadKeys(const QSqlDatabase& db, const QString& sql, const QVariantList& binds,
                             const QString& keyExpression) const override;
    // Rows of an import go straight to the SQLite handle: Qt's binding costs more than SQLite.
    std::unique_ptr<PreparedInsert> prepareBulkInsert(const QSqlDatabase& db, const QString& sql,
                                                      const QString& keyExpression) const override;

    static const SqliteDialect& instance();
};

} // namespace zorvex
