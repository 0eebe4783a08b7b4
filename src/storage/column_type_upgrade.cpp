/*
 * Finds tables whose declared column types differ from what SqliteDialect would declare, and
 * rewrites each one in place. Its rows are copied to a temporary table, its CREATE text is edited
 * directly in sqlite_master, and the rows are copied back. run() handles every such table inside
 * one Transaction and commits only after integrity_check returns "ok".
 */
#include "storage/column_type_upgrade.h"

#include "common/error.h"
#include "storage/dialect.h"
#include "storage/sqlite_dialect.h"
#include "storage/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zorvex {

namespace {

bool isOutOfDate(const QSqlDatabase& db, const QString& table)
{
    const SqliteDialect& dialect = SqliteDialect::instance();
    QSqlQuery query = runQuery(db, QStringLiteral("PRAGMA table_info(") + dialect.quoteIdentifier(table) + u')');
    while (query.next()) {
        const QString declared = query.value(2).toString();
        // The comparison is with the trimmed declaration, so surrounding spaces alone never mark a
        // table; the first differing column is enough.
        if (dialect.columnType(declared) != declared.trimmed())
            return true;
    }
    return false;
}

qint64 rowCount(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery query = runQuery(db, QStringLiteral("SELECT count(*) FROM ") + table);
    // The result is -1 when count(*) returns no row; the caller only compares the count before and
    // after.
    return query.next() ? query.value(0).toLongLong() : -1;
}

QVariant single(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery query = runQuery(db, sql, binds);
    // Gives an invalid QVariant when there is no row, so toString() then yields an empty string
    // and toLongLong() yields 0.
    return query.next() ? query.value(0) : QVariant();
}

void upgrade(const QSqlDatabase& db, const QString& table)
{
    const SqliteDialect& dialect = SqliteDialect::instance();
    const QString quoted = dialect.quoteIdentifier(table);
    const QString createSql = single(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table}).toString();
    const QString newSql = dialect.withColumnTypes(createSql);
    // Tables declared WITHOUT ROWID have no row id to carry, so only their columns are copied.
    const bool hasRowId = !createSql.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
    // The row id travels with each row, so the rows keep their order and their keys.
    const QString rowId = hasRowId ? dialect.rowKeyExpression(db, table) : QString();
    const bool separateRowId = hasRowId && !rowId.startsWith(u'"'); // else an INTEGER PRIMARY KEY column carries it
    QStringList columns;
    for (const FieldInfo& field : dialect.fields(db, table))
        columns.append(dialect.quoteIdentifier(field.name));
    const QString columnList = columns.join(u',');
    // The temp. prefix puts the copy in the connection's temporary schema, outside the database
    // file.
    const QString aside = QStringLiteral("temp.zorvex_upgrade");

    const qint64 before = rowCount(db, quoted);
    // The table is dropped first so that a copy left behind by an earlier failed attempt on this
    // connection cannot make CREATE fail.
    runQuery(db, QStringLiteral("DROP TABLE IF EXISTS ") + aside);
    runQuery(db, QStringLiteral("CREATE TABLE ") + aside + QStringLiteral(" AS SELECT ")
             + (separateRowId ? rowId + QStringLiteral(" AS zorvex_row_id,") : QString()) + columnList
             + QStringLiteral(" FROM ") + quoted);
    // The table is emptied before its declaration changes, so the INSERT below stores every value
    // again under the new column affinity.
    runQuery(db, QStringLiteral("DELETE FROM ") + quoted);
    // The version is read here so it can be set one higher once sqlite_master has been edited.
    const qint64 version = single(db, QStringLiteral("PRAGMA schema_version")).toLongLong();
    runQuery(db, QStringLiteral("PRAGMA writable_schema = ON"));
    // writable_schema is switched off on both the failing and the normal path, so the connection
    // is never left able to edit sqlite_master.
    try {
        runQuery(db, QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE type = 'table' AND name = ?"), {newSql, table});
        runQuery(db, QStringLiteral("PRAGMA schema_version = %1").arg(version + 1));
    } catch (...) {
        runQuery(db, QStringLiteral("PRAGMA writable_schema = OFF"));
        throw;
    }
    runQuery(db, QStringLiteral("PRAGMA writable_schema = OFF"));
    // With separateRowId and columns a and b, this reads INSERT INTO t (<rowId>,a,b) SELECT
    // zorvex_row_id,a,b FROM temp.zorvex_upgrade. Each row gets its old id back.
    runQuery(db, QStringLiteral("INSERT INTO ") + quoted + QStringLiteral(" (")
             + (separateRowId ? rowId + u',' : QString()) + columnList + QStringLiteral(") SELECT ")
             + (separateRowId ? QStringLiteral("zorvex_row_id,") : QString()) + columnList + QStringLiteral(" FROM ") + aside);
    const qint64 after = rowCount(db, quoted);
    runQuery(db, QStringLiteral("DROP TABLE ") + aside);
    // The copy has already been dropped when this throws, so run() never reaches its commit.
    if (after != before)
        throw Error(QStringLiteral("升级表 %1 时行数不符（%2 行变为 %3 行）。").arg(table).arg(before).arg(after));
}

} // namespace

QStringList ColumnTypeUpgrade::tablesToUpgrade(const QSqlDatabase& db)
{
    QStringList tables;
    // The underscore is escaped because a bare _ in LIKE matches any character. Ordering by rowid
    // follows the order of entries in sqlite_master.
    QSqlQuery query = runQuery(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                  "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    while (query.next())
        tables.append(query.value(0).toString());
    QStringList outOfDate;
    for (const QString& table : tables) {
        if (isOutOfDate(db, table))
            outOfDate.append(table);
    }
    return outOfDate;
}

QStringList ColumnTypeUpgrade::run(const QSqlDatabase& db)
{
    const QStringList tables = tablesToUpgrade(db);
    if (tables.isEmpty())
        return tables;
    Transaction transaction(db);
    for (const QString& table : tables)
        upgrade(db, table);
    // integrity_check returns the single row "ok" when it finds nothing wrong; otherwise the first
    // row it returns becomes the Error text.
    const QString integrity = single(db, QStringLiteral("PRAGMA integrity_check")).toString();
    if (integrity != QLatin1String("ok"))
        throw Error(integrity);
    transaction.commit();
    return tables;
}

} // namespace zorvex
