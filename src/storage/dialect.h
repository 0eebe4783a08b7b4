#pragma once

#include "storage/field_info.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <memory>

namespace zorvex {

class PreparedInsert;
class Statement;

using RowKey = qint64;

// Prepares `sql`, binds `binds` in order and runs it forward-only; throws Error with the
// engine's text on failure.
QSqlQuery runQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {});

// What differs between the embedded engine (SQLite) and the server (PostgreSQL): quoting,
// row limits, listing tables, field types, the row key used for paging and editing.
class Dialect {
public:
    virtual ~Dialect() = default;

    virtual QString quoteIdentifier(const QString& name) const;
    // Tables and views, system ones left out, in the order the engine lists them.
    virtual QStringList listTables(const QSqlDatabase& db) const = 0;
    virtual FieldList fields(const QSqlDatabase& db, const QString& table) const = 0;
    // The expression naming each row's key in `table` (SQLite: rowid); ViewRowKey for a view.
    virtual QString rowKeyExpression(const QSqlDatabase& db, const QString& table) const = 0;
    // Whether `table` is a view, whose rows are read in its own order and never written.
    virtual bool isView(const QSqlDatabase& db, const QString& table) const = 0;
    // A view's rows are keyed by their number in the view's own order.
    static inline const QString ViewRowKey = QStringLiteral("zorvex_row");
    // What a statement on `table` reads from: the table itself, or for a view the view with
    // its rows numbered as ViewRowKey.
    QString rowSource(const QString& table, const QString& keyExpression) const;
    // The first line shown for opening an order table, and its row ceiling (0: none).
    virtual QString orderTableSelectText(const QString& table) const = 0;
    virtual int orderTableRowLimit() const = 0;
    virtual QString limitClause(int rowLimit) const;

    // How row keys travel: the expression selected for a key, the key read back from it, the
    // value bound for it, and the conditions matching one key or a list of keys.
    virtual QString keySelect(const QString& keyExpression) const { return keyExpression; }
    virtual RowKey keyFromValue(const QString&, const QVariant& value) const { return value.toLongLong(); }
    virtual QVariant keyParameter(const QString&, RowKey key) const { return key; }
    virtual QString keyMatches(const QString& keyExpression) const { return keyExpression + QStringLiteral("=?"); }
    // The condition for `count` keys and the values to bind for `keys`.
    virtual QString keysMatch(const QString& keyExpression, int count) const;
    virtual QVariantList keysParameters(const QString& keyExpression, const QVector<RowKey>& keys) const;
    // The condition for keys from a bound lowest to a bound highest, where keys are integers the
    // engine can range over (one index seek instead of parsing a long list); empty elsewhere.
    virtual QString keysBetween(const QString&) const { return {}; }
    // The condition "field matches the bound LIKE pattern", the pattern escaped with `\` and
    // folded by LetterFold::fold(): the field's text is folded alike, so letters match without
    // regard to case or width on both engines, any field type.
    // `folded` false matches the field as it is: for a pattern LetterFold::reaches() says no
    // folding can change, which spares folding every row.
    virtual QString containsMatch(const QString& quotedField, bool folded = true) const;
    // One ORDER BY term; engines differ in where NULLs go and how text compares.
    virtual QString orderTerm(const QString& quotedField, bool descending, FieldType type) const;
    // An insert or update that returns the row's (new) key, where the engine supports it; else
    // empty, and the key comes from QSqlQuery::lastInsertId() and does not change on update.
    virtual QString returningKey(const QString&) const { return {}; }
    // A comparison that treats two NULLs as equal ("\"f\" IS ?" in SQLite).
    virtual QString nullSafeEquals(const QString& quotedColumn) const { return quotedColumn + QStringLiteral(" IS ?"); }

    // Whether the connection to a server was lost (the session ended under it); a file never is.
    virtual bool isConnectionLost(const QSqlDatabase&) const { return false; }

    // The expression selecting `field`'s value as the program shows, binds and prints it.
    virtual QString selectColumn(const FieldInfo& field) const { return quoteIdentifier(field.name); }

    // The column type this engine stores for a column declared `declaredType` in a table file
    // (set/newtable.txt: char(n), memo, number, date, time, integer …), so that text keeps every
    // byte and numbers stay numbers. The default keeps the declaration.
    virtual QString columnType(const QString& declaredType) const { return declaredType; }
    // "create Table" for `table` from column lines as set/newtable.txt holds them ("(",
    // "name type,", …, ")"), each column's type given by columnType().
    QString createTableSql(const QString& table, const QStringList& columnLines) const;
    // The same CREATE TABLE statement with each column's type as columnType() declares it;
    // names, constraints and table options are kept as written.
    QString withColumnTypes(const QString& createSql) const;
    // The most UTF-8 bytes of a table name the engine keeps as typed (0: no limit of its own).
    virtual int identifierByteLimit() const { return 0; }

    // A prepared INSERT (`sql` without a RETURNING clause, which this adds where the engine has
    // one) run for one row after another. The default goes through QSqlQuery.
    virtual std::unique_ptr<PreparedInsert> prepareInsert(const QSqlDatabase& db, const QString& sql,
                                                          const QString& keyExpression) const;
    // The same for a long run of rows in one transaction; an engine may prepare it on its own
    // interface, so it must be released before the connection closes.
    virtual std::unique_ptr<PreparedInsert> prepareBulkInsert(const QSqlDatabase& db, const QString& sql,
                                                              const QString& keyExpression) const;

    // Every row key of a statement, in its order. The default reads them through QSqlQuery.
    virtual QVector<RowKey> loadKeys(const QSqlDatabase& db, const QString& sql, const QVariantList& binds,
                                     const QString& keyExpression) const;

    // SQL of the statement's keys, in its order with the row key as the last tie-breaker;
    // `reversed` gives the exact mirror order; `limit` > 0 adds a LIMIT. The statement's own
    // ceiling is applied by the caller after reading: SQLite sorts a large ORDER BY … LIMIT
    // far slower than a plain ORDER BY.
    QString keysSql(const Statement& statement, const FieldList& fields, const QString& keyExpression,
                    bool reversed = false, int limit = 0) const;
    // The statements that change rows, with a `?` for every value. An INSERT of `columns` (the
    // row of column defaults when there are none), without a RETURNING clause.
    QString insertSql(const QString& table, const QStringList& columns) const;
    // An UPDATE of `columns` in the row with one key (bound first after the new values), made
    // only while those columns still hold the values read (bound last, NULLs equal), returning
    // the row's key where the engine can.
    QString updateSql(const QString& table, const QStringList& columns, const QString& keyExpression) const;
    // A DELETE of the row with one key that still holds the values read (bound after the key,
    // NULLs equal); and of the rows the statement's conditions select.
    QString deleteKeySql(const QString& table, const QStringList& columns, const QString& keyExpression) const;
    QString deleteSql(const Statement& statement) const;

    // SQL counting the rows the statement's conditions select (without its row ceiling).
    QString countSql(const Statement& statement) const;
    // Counts with countSql.
    qint64 countRows(const QSqlDatabase& db, const Statement& statement) const;
    QString whereClause(const Statement& statement) const;
    QVariantList binds(const Statement& statement) const;

private:
    // A column list ("name type constraints, …") with each type mapped by columnType().
    QString mapColumnList(QStringView list) const;
};

} // namespace zorvex
