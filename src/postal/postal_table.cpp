/*
 * Builds the Statements for the postal-code lookups and runs them through first(). Each condition
 * carries a display text and a bound SQL fragment. first() selects code, 省市 and 县市 in row-key
 * order with a limit of 1, and keeps one prepared query per SQL text. firstWithPrefix, firstInCity
 * and firstForAddress wrap the statement builders. The address lookup tries its statements in
 * order and returns the first hit.
 */
#include "postal/postal_table.h"

#include "common/error.h"
#include "postal/address_keys.h"
#include "storage/dialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zorvex {

namespace {

// Only the shown form uses this text; first() builds its own SELECT from the statement's table and
// conditions.
const QString SelectText = QStringLiteral("Select * from 邮政编码");

// A LIKE pattern's own characters escaped, so the text matches only itself.
QString escapedForLike(QString text)
{
    // The backslash is escaped first so the escapes added for % and _ are not doubled. For
    // example, "50_%" becomes "50\_\%".
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'%', QStringLiteral("\\%"));
    text.replace(u'_', QStringLiteral("\\_"));
    return text;
}

Condition likeCondition(const Dialect& dialect, const QString& lead, const QString& field, const QString& text, bool anywhere)
{
    const QString before = anywhere ? QStringLiteral("%") : QString();
    // The shown text keeps the raw value; only the bound pattern is escaped. With anywhere false,
    // "0500" gives "0500%"; with anywhere true, "河北" gives "%河北%".
    const QString shown = before + text + u'%';
    const QString pattern = before + escapedForLike(text) + u'%';
    return {lead + u' ' + field + QStringLiteral(" like '") + shown + u'\'',
            dialect.quoteIdentifier(field) + QStringLiteral(" LIKE ? ESCAPE '\\'"), {pattern}};
}

Condition equalsCondition(const Dialect& dialect, const QString& lead, const QString& field, const QString& text)
{
    // Each Condition holds the shown text, the SQL with a placeholder, and the values to bind.
    return {lead + u' ' + field + QStringLiteral("='") + text + u'\'', dialect.quoteIdentifier(field) + QStringLiteral("=?"), {text}};
}

} // namespace

PostalTable::PostalTable(QSqlDatabase db, const Dialect& dialect) : m_db(std::move(db)), m_dialect(dialect) {}

Statement PostalTable::prefixStatement(const QString& prefix) const
{
    Statement statement(Table, SelectText);
    statement.addCondition(likeCondition(m_dialect, QStringLiteral("where"), CodeField, prefix, false));
    return statement;
}

Statement PostalTable::cityStatement(const QString& province, const QString& county) const
{
    Statement statement(Table, SelectText);
    statement.addCondition(equalsCondition(m_dialect, QStringLiteral("where"), ProvinceField, province));
    statement.addCondition(equalsCondition(m_dialect, QStringLiteral("and"), CountyField, county));
    return statement;
}

QList<Statement> PostalTable::addressStatements(const QString& address) const
{
    const AddressKeys keys = addressKeys(address);
    Statement both(Table, SelectText);
    both.addCondition(likeCondition(m_dialect, QStringLiteral("where"), ProvinceField, keys.province, true));
    // When the county key is empty, `both` holds the same single condition as `province`, so the
    // second query repeats the first.
    if (!keys.county.isEmpty())
        both.addCondition(likeCondition(m_dialect, QStringLiteral("and"), CountyField, keys.county, true));
    Statement province(Table, SelectText);
    province.addCondition(likeCondition(m_dialect, QStringLiteral("where"), ProvinceField, keys.province, true));
    Statement county(Table, SelectText);
    county.addCondition(likeCondition(m_dialect, QStringLiteral("where"), CountyField, keys.province, true));
    return {both, province, county};
}

std::optional<PostalRow> PostalTable::first(const Statement& statement) const
{
    // Ordering by the row key with limit 1 gives the first row in stored order, whatever index the
    // engine picks.
    const QString sql = QStringLiteral("SELECT ") + m_dialect.quoteIdentifier(CodeField) + u','
        + m_dialect.quoteIdentifier(ProvinceField) + u',' + m_dialect.quoteIdentifier(CountyField)
        + QStringLiteral(" FROM ") + m_dialect.quoteIdentifier(statement.table()) + m_dialect.whereClause(statement)
        + QStringLiteral(" ORDER BY ") + m_dialect.rowKeyExpression(m_db, statement.table()) + m_dialect.limitClause(1);
    // The cache is keyed by SQL text, and only bound values vary between calls, so every prefix
    // lookup shares one query. operator[] inserts an empty pointer first; if prepare throws it
    // stays empty, and the next call prepares again.
    std::shared_ptr<QSqlQuery>& prepared = m_prepared[sql];
    if (!prepared) {
        auto query = std::make_shared<QSqlQuery>(m_db);
        query->setForwardOnly(true);
        if (!query->prepare(sql))
            throw Error(query->lastError().text());
        prepared = std::move(query);
    }
    QSqlQuery& query = *prepared;
    // Binds follow condition order and are set by position.
    const QVariantList binds = m_dialect.binds(statement);
    for (int i = 0; i < binds.size(); ++i)
        query.bindValue(i, binds[i]);
    if (!query.exec())
        throw Error(query.lastError().text());
    std::optional<PostalRow> row;
    if (query.next()) {
        // NULL columns become empty strings rather than null QStrings.
        const auto text = [&query](int i) { return query.value(i).isNull() ? QString() : query.value(i).toString(); };
        row = PostalRow{text(0), text(1), text(2)};
    }
    // A statement left open would hold the database's read lock until the next lookup.
    query.finish();
    return row;
}

std::optional<PostalRow> PostalTable::firstWithPrefix(const QString& prefix) const
{
    // An empty prefix gives the pattern "%", which would match every row.
    if (prefix.isEmpty())
        return std::nullopt;
    return first(prefixStatement(prefix));
}

std::optional<PostalRow> PostalTable::firstInCity(const QString& province, const QString& county) const
{
    return first(cityStatement(province, county));
}

std::optional<PostalRow> PostalTable::firstForAddress(const QString& address) const
{
    for (const Statement& statement : addressStatements(address)) {
        if (std::optional<PostalRow> row = first(statement))
            return row;
    }
    return std::nullopt;
}

} // namespace zorvex
