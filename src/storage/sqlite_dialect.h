#pragma once

#include "storage/dialect.h"

namespace zorvex {

// The embedded engine: one SQLite file per database, rows keyed by rowid.
class SqliteDialect : public Dialect {
public:
    QStringList listTables(const QSqlDatabase& db) const override;
    FieldList fields(const QSqlDatabase& db, const QString& table) const override;
    // rowid, or _rowid_ or oid where a user column has that name; a view's rows are numbered,
    // and so are a table's whose columns take all three names (read-only then).
    QString rowKeyExpression(const QSqlDatabase& db, const QString& table) const override;
    bool isView(const QSqlDatabase& db, const QString& table) const override;
    QString keysBetween(const QString& keyExpression) const override
    {
        return keyExpression + QStringLiteral(" BETWEEN ? AND ?");
    }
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

    // Text, memo, date and time columns get TEXT affinity, so "00123", "12.50" or "1e5" stay as
    // typed; other declarations are kept. The declared name stays in front ("memo TEXT").
    QString columnType(const QString& declaredType) const override;

    enum class Affinity { Text, Numeric, Integer, Real, Blob };
    // The affinity SQLite gives a column declared `declaredType` (its rules on the type's name).
    static Affinity affinity(const QString& declaredType);

    static const SqliteDialect& instance();
};

} // namespace zorvex
