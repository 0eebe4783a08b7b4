#pragma once

#include "storage/statement.h"

#include <QSqlDatabase>
#include <QString>
#include <map>
#include <memory>
#include <optional>

class QSqlQuery;

namespace zorvex {

class Dialect;

// One row of the postal-code table.
struct PostalRow {
    QString code;
    QString province; // 省市
    QString county;   // 县市

    friend bool operator==(const PostalRow&, const PostalRow&) = default;
};

// The lookups on the postal-code table `邮政编码`. Every value is bound, and LIKE matches the
// looked-up text literally (a % or _ in it is just a character). "The first row" is always the
// first in the table's stored order (the order it was imported in), whatever index the engine
// uses. Failures throw Error with the engine's text.
class PostalTable {
public:
    static inline const QString Table = QStringLiteral("邮政编码");
    static inline const QString CodeField = QStringLiteral("邮政编码");
    static inline const QString ProvinceField = QStringLiteral("省市");
    static inline const QString CountyField = QStringLiteral("县市");

    PostalTable(QSqlDatabase db, const Dialect& dialect);

    // The first row whose code starts with `prefix`; nullopt for an empty prefix, which would
    // match every row.
    std::optional<PostalRow> firstWithPrefix(const QString& prefix) const;
    // The first row whose 省市 and 县市 equal the given texts exactly.
    std::optional<PostalRow> firstInCity(const QString& province, const QString& county) const;
    // The first row the address keys find, trying in turn: 省市 containing P and 县市 containing
    // C (when C is not empty); 省市 containing P; 县市 containing P.
    std::optional<PostalRow> firstForAddress(const QString& address) const;

    // The statements of the lookups, as shown and as run.
    Statement prefixStatement(const QString& prefix) const;
    Statement cityStatement(const QString& province, const QString& county) const;
    // The address queries in the order they are tried.
    QList<Statement> addressStatements(const QString& address) const;

    // The first row `statement` selects, in stored order.
    std::optional<PostalRow> first(const Statement& statement) const;

private:
    QSqlDatabase m_db;
    const Dialect& m_dialect;
    // Each statement shape is prepared once: a command over many orders runs thousands of lookups.
    mutable std::map<QString, std::shared_ptr<QSqlQuery>> m_prepared;
};

} // namespace zorvex
