/*
 * Builds the SQL text the storage layer runs, using Dialect's virtual hooks (quoting, column
 * types, key expressions, order terms, null-safe equality), so an engine subclass overrides only
 * those pieces. Table creation goes from createTableSql or withColumnTypes through mapColumnList
 * into splitDefinitions and mapDefinition, which pass each column type through columnType() and
 * leave names and table constraints as written. Statement-based builders share whereClause and
 * binds, which walk the same conditions in the same order so that each `?` lines up with its
 * value. runQuery executes the SQL and turns a prepare or exec failure into EngineError.
 */
#include "storage/dialect.h"

#include "common/error.h"
#include "storage/letter_fold.h"
#include "storage/prepared_insert.h"
#include "storage/statement.h"

#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace zorvex {

namespace {

// Splits a column list at the commas outside parentheses and quotes.
QStringList splitDefinitions(QStringView list)
{
    QStringList parts;
    // Parenthesis nesting depth; a comma splits the list only at depth 0, so the comma in
    // "numeric(10,2)" stays inside its definition.
    int depth = 0;
    // The character that closes the quote being read, or null outside quotes; while it is set,
    // commas and parentheses are ignored.
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        // A doubled quote such as "a""b" closes and at once reopens the quote, so it still reads
        // as one quoted run.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'' || c == u'`') {
            quote = c;
        } else if (c == u'[') {
            // A bracketed name is closed by `]`, not by the character that opened it.
            quote = u']';
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            // Each piece is trimmed, so the line breaks between column lines do not reach the
            // definitions.
            parts.append(list.mid(start, i - start).trimmed().toString());
            start = i + 1;
        }
    }
    // A trailing comma leaves only whitespace after it, which is dropped here instead of becoming
    // an empty definition.
    const QString last = list.mid(start).trimmed().toString();
    if (!last.isEmpty())
        parts.append(last);
    return parts;
}

// Words that can open a table constraint or follow a column's type; matched without regard to
// case.
bool isConstraintWord(const QString& word)
{
    static const QStringList words = {
        QStringLiteral("constraint"), QStringLiteral("primary"), QStringLiteral("not"), QStringLiteral("null"),
        QStringLiteral("default"), QStringLiteral("unique"), QStringLiteral("check"), QStringLiteral("references"),
        QStringLiteral("collate"), QStringLiteral("generated"), QStringLiteral("as"), QStringLiteral("foreign"),
        QStringLiteral("autoincrement")};
    return words.contains(word.toLower());
}

// The position just past the column name that opens `definition`.
qsizetype nameEnd(const QString& definition)
{
    const QChar first = definition.isEmpty() ? QChar() : definition.front();
    // A quoted name runs to its closing quote; inside `"` or a backquote, a doubled closing
    // character is part of the name.
    if (first == u'"' || first == u'`' || first == u'[') {
        const QChar close = first == u'[' ? QChar(u']') : first;
        qsizetype i = 1;
        while (i < definition.size()) {
            if (definition[i] == close) {
                if (close != u']' && i + 1 < definition.size() && definition[i + 1] == close) {
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        // An unclosed quote takes the whole definition as the name.
        return definition.size();
    }
    // An unquoted name ends at whitespace or at `(`, so "unique(a)" yields the name "unique".
    qsizetype i = 0;
    while (i < definition.size() && !definition[i].isSpace() && definition[i] != u'(')
        ++i;
    return i;
}

// One column definition with its type replaced by `mapType(type)`; table constraints unchanged.
QString mapDefinition(const QString& definition, const std::function<QString(const QString&)>& mapType)
{
    const qsizetype afterName = nameEnd(definition);
    const QString name = definition.left(afterName);
    // A definition that opens with a constraint word, such as "primary key (a)" or "constraint c
    // check (x > 0)", is a table constraint and is kept unchanged.
    if (isConstraintWord(name))
        return definition;
    // The type: the words after the name up to the first constraint word, with one
    // parenthesised size or precision.
    qsizetype i = afterName;
    qsizetype typeEnd = afterName;
    while (i < definition.size()) {
        while (i < definition.size() && definition[i].isSpace())
            ++i;
        if (i >= definition.size())
            break;
        // A parenthesised size is taken whole, including commas, up to the first `)`:
        // "numeric(10,2)" stays one type.
        if (definition[i] == u'(') {
            const qsizetype close = definition.indexOf(u')', i);
            i = close < 0 ? definition.size() : close + 1;
            typeEnd = i;
            continue;
        }
        qsizetype wordEnd = i;
        while (wordEnd < definition.size() && !definition[wordEnd].isSpace() && definition[wordEnd] != u'(')
            ++wordEnd;
        // For example, with "name char(60) not null", the word "char" stops at `(`, the size
        // "(60)" joins it, and "not" ends the type: the type is "char(60)" and the rest is "not
        // null".
        if (isConstraintWord(definition.mid(i, wordEnd - i)))
            break;
        i = wordEnd;
        typeEnd = i;
    }
    const QString type = definition.mid(afterName, typeEnd - afterName).trimmed();
    const QString rest = definition.mid(typeEnd).trimmed();
    QString mapped = name;
    const QString newType = mapType(type);
    // An empty mapped type leaves the name followed directly by its constraints.
    if (!newType.isEmpty())
        mapped += u' ' + newType;
    if (!rest.isEmpty())
        mapped += u' ' + rest;
    return mapped;
}

} // namespace

QString Dialect::quoteIdentifier(const QString& name) const
{
    QString quoted = name;
    // Embedded double quotes are doubled: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString Dialect::mapColumnList(QStringView list) const
{
    QStringList definitions;
    for (const QString& definition : splitDefinitions(list))
        definitions.append(mapDefinition(definition, [this](const QString& type) { return columnType(type); }));
    // Definitions go back one per line, joined by a comma and CRLF.
    return definitions.join(QStringLiteral(",\r\n"));
}

QString Dialect::createTableSql(const QString& table, const QStringList& columnLines) const
{
    const QString list = columnLines.join(QStringLiteral("\r\n"));
    const qsizetype open = list.indexOf(u'(');
    const qsizetype close = list.lastIndexOf(u')');
    // The text between the first `(` and the last `)` of the joined lines is the column list.
    // Lines "(", "name char(60),", ")" give the single definition "name char(60)". Without that
    // pair, the whole text is used.
    const QStringView inner = open >= 0 && close > open ? QStringView(list).mid(open + 1, close - open - 1) : QStringView(list);
    return QStringLiteral("create Table ") + quoteIdentifier(table) + QStringLiteral("\r\n(\r\n") + mapColumnList(inner)
        + QStringLiteral("\r\n)");
}

QString Dialect::withColumnTypes(const QString& createSql) const
{
    const qsizetype open = createSql.indexOf(u'(');
    const qsizetype close = createSql.lastIndexOf(u')');
    // Without a parenthesised list, the statement is returned unchanged.
    if (open < 0 || close < open)
        return createSql;
    // Everything up to the first `(` and from the last `)` on is kept, so table options after the
    // list survive.
    return createSql.left(open + 1) + mapColumnList(QStringView(createSql).mid(open + 1, close - open - 1)) + createSql.mid(close);
}

QString Dialect::rowSource(const QString& table, const QString& keyExpression) const
{
    const QString quoted = quoteIdentifier(table);
    // Only a view's key expression needs the numbered subquery; a table is read directly by its
    // quoted name.
    if (keyExpression != ViewRowKey)
        return quoted;
    // An empty window numbers the rows in the order the view delivers them.
    return QStringLiteral("(SELECT row_number() OVER () AS ") + ViewRowKey + QStringLiteral(", * FROM ") + quoted
        + QStringLiteral(") AS ") + quoted;
}

QString Dialect::keysMatch(const QString& keyExpression, int count) const
{
    QString marks;
    marks.reserve(count * 2);
    for (int i = 0; i < count; ++i)
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    return keyExpression + QStringLiteral(" IN (") + marks + u')';
}

QVariantList Dialect::keysParameters(const QString& keyExpression, const QVector<RowKey>& keys) const
{
    QVariantList out;
    out.reserve(keys.size());
    for (RowKey key : keys)
        out.append(keyParameter(keyExpression, key));
    return out;
}

std::unique_ptr<PreparedInsert> Dialect::prepareInsert(const QSqlDatabase& db, const QString& sql,
                                                       const QString& keyExpression) const
{
    return std::make_unique<QueryInsert>(db, sql, *this, keyExpression);
}

std::unique_ptr<PreparedInsert> Dialect::prepareBulkInsert(const QSqlDatabase& db, const QString& sql,
                                                           const QString& keyExpression) const
{
    return prepareInsert(db, sql, keyExpression);
}

QString Dialect::containsMatch(const QString& quotedField, bool folded) const
{
    // The C++ literal yields a single backslash in the SQL, the escape character the pattern uses.
    return (folded ? LetterFold::sqliteExpression(quotedField) : quotedField) + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

QString Dialect::orderTerm(const QString& quotedField, bool descending, FieldType) const
{
    return descending ? quotedField + QStringLiteral(" DESC") : quotedField;
}

QString Dialect::limitClause(int rowLimit) const
{
    // A limit of 0 or below adds no clause.
    return rowLimit > 0 ? QStringLiteral(" LIMIT %1").arg(rowLimit) : QString();
}

QString Dialect::whereClause(const Statement& statement) const
{
    QStringList parts;
    for (const Condition& c : statement.conditions())
        parts.append(u'(' + c.sql + u')');
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QVariantList Dialect::binds(const Statement& statement) const
{
    QVariantList out;
    // Binds follow the conditions in the order whereClause joins them, so each `?` meets its
    // value.
    for (const Condition& c : statement.conditions())
        out += c.binds;
    return out;
}

QString Dialect::keysSql(const Statement& statement, const FieldList& fields, const QString& keyExpression,
                         bool reversed, int limit) const
{
    QStringList order;
    for (const OrderTerm& term : statement.orderTerms()) {
        const int index = indexOfField(fields, term.field);
        // A field not found in `fields` is ordered as text.
        const FieldType type = index >= 0 ? fields[index].type : FieldType::Text;
        const QString quoted = quoteIdentifier(term.field);
        // The mirror order flips each term: ascending with `reversed` becomes DESC, and descending
        // becomes ascending.
        const bool descending = term.descending != reversed;
        // The row key is never NULL: ordered plainly by it, the server walks its index instead
        // of sorting the whole table for the first page.
        if (quoted == keyExpression)
            order.append(descending ? quoted + QStringLiteral(" DESC") : quoted);
        else
            order.append(orderTerm(quoted, descending, type));
    }
    // The row key as the last term makes the order total, so rows with equal sort values still
    // page in a fixed order and `reversed` mirrors it exactly.
    order.append(keyExpression + (reversed ? QStringLiteral(" DESC") : QString()));
    return QStringLiteral("SELECT ") + keySelect(keyExpression) + QStringLiteral(" FROM ") + rowSource(statement.table(), keyExpression)
        + whereClause(statement) + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "))
        + limitClause(limit);
}

QString Dialect::insertSql(const QString& table, const QStringList& columns) const
{
    // With no columns, the row is made of column defaults.
    if (columns.isEmpty())
        return QStringLiteral("INSERT INTO ") + quoteIdentifier(table) + QStringLiteral(" DEFAULT VALUES");
    QStringList quoted;
    for (const QString& column : columns)
        quoted.append(quoteIdentifier(column));
    return QStringLiteral("INSERT INTO ") + quoteIdentifier(table) + QStringLiteral(" (") + quoted.join(u',')
        + QStringLiteral(") VALUES (") + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')';
}

QString Dialect::updateSql(const QString& table, const QStringList& columns, const QString& keyExpression) const
{
    QStringList assignments, unchanged;
    for (const QString& column : columns) {
        const QString quoted = quoteIdentifier(column);
        assignments.append(quoted + QStringLiteral("=?"));
        // The WHERE clause also requires each column to still equal its old value. Bind order: the
        // new values, then the key, then the old values.
        unchanged.append(nullSafeEquals(quoted));
    }
    return QStringLiteral("UPDATE ") + quoteIdentifier(table) + QStringLiteral(" SET ") + assignments.join(u',')
        + QStringLiteral(" WHERE ") + keyMatches(keyExpression) + QStringLiteral(" AND ")
        + unchanged.join(QStringLiteral(" AND ")) + returningKey(keyExpression);
}

QString Dialect::deleteKeySql(const QString& table, const QStringList& columns, const QString& keyExpression) const
{
    // The key is matched first, so it is bound before the old column values.
    QStringList matches{keyMatches(keyExpression)};
    for (const QString& column : columns)
        matches.append(nullSafeEquals(quoteIdentifier(column)));
    return QStringLiteral("DELETE FROM ") + quoteIdentifier(table) + QStringLiteral(" WHERE ")
        + matches.join(QStringLiteral(" AND "));
}

QString Dialect::deleteSql(const Statement& statement) const
{
    return QStringLiteral("DELETE FROM ") + quoteIdentifier(statement.table()) + whereClause(statement);
}

QString Dialect::countSql(const Statement& statement) const
{
    return QStringLiteral("SELECT count(*) FROM ") + quoteIdentifier(statement.table()) + whereClause(statement);
}

qint64 Dialect::countRows(const QSqlDatabase& db, const Statement& statement) const
{
    QSqlQuery query = runQuery(db, countSql(statement), binds(statement));
    // A count query that yields no row is treated as an engine error.
    if (!query.next())
        throw EngineError(query.lastError().text());
    return query.value(0).toLongLong();
}

QVector<RowKey> Dialect::loadKeys(const QSqlDatabase& db, const QString& sql, const QVariantList& binds,
                                  const QString& keyExpression) const
{
    QSqlQuery query = runQuery(db, sql, binds);
    QVector<RowKey> keys;
    while (query.next())
        keys.append(keyFromValue(keyExpression, query.value(0)));
    return keys;
}

QSqlQuery runQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& binds)
{
    QSqlQuery query(db);
    // Forward-only: each result is read once, in order.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw EngineError(query.lastError().text());
    // Values bind positionally in list order, one per `?`.
    for (const QVariant& v : binds)
        query.addBindValue(v);
    if (!query.exec())
        throw EngineError(query.lastError().text());
    return query;
}

} // namespace zorvex
