/*
 * Turns the compound query window's rows into a Statement that carries both the display text the
 * window shows and the SQL that runs. build() first compares bracket counts over all rows. It then
 * walks the rows that have content and a known condition, checking the field, the bracket
 * characters, the relation and the nesting depth. Each kept row adds a display line made by
 * fragment() and a SQL part made by rowCondition(), with its values bound. The static lists supply
 * the window's condition and bracket choices, and firstLine() supplies its select line per scope.
 */
#include "search/compound_query.h"

#include "common/error.h"
#include "search/search_statement.h"
#include "search/typed_compare.h"
#include "storage/dialect.h"
#include "storage/letter_fold.h"

namespace zorvex {

namespace {

// The comparison operator of conditions 4 to 9.
const QStringList ComparisonOps = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">"),
                                   QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<=")};

// Also true for an empty string, so an empty bracket box passes.
bool consistsOf(const QString& text, QChar c)
{
    for (const QChar ch : text) {
        if (ch != c)
            return false;
    }
    return true;
}

// Matches the ten conditions case-insensitively. Unknown text gives -1, and build() then skips
// that row.
int conditionIndex(const QString& text)
{
    const QStringList& list = CompoundQuery::conditions();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The SQL of condition `index` on `field` with `value` bound.
Condition rowCondition(const Dialect& dialect, const FieldInfo& field, int index, const QString& value)
{
    // Indices 4 to 9 map to ComparisonOps[0..5] and are compared in the field's type by
    // TypedCompare.
    if (index >= 4)
        return TypedCompare::compare(dialect, field, ComparisonOps[index - 4], value);
    // The pattern folds as the field's text does (LetterFold): ａｂｃ finds ＡＢＣ on every engine.
    const QString escaped = TypedCompare::likeEscaped(LetterFold::fold(value));
    // The folded, escaped value is wrapped in %: prefix (2) gets no leading %, suffix (3) no
    // trailing %. For example, 广东 gives %广东% at index 0 and 广东% at index 2.
    QString pattern = escaped;
    if (index != 2)
        pattern.prepend(u'%');
    if (index != 3)
        pattern.append(u'%');
    Condition condition;
    // The match SQL comes from the dialect over the quoted column name; the pattern goes in as a
    // bound value, not into the SQL text.
    condition.sql = dialect.containsMatch(dialect.quoteIdentifier(field.name), LetterFold::reaches(value));
    // 不包含 is the negation of the contains match, wrapped in brackets so that it negates this
    // condition alone.
    if (index == 1)
        condition.sql = QStringLiteral("NOT (") + condition.sql + u')';
    condition.binds = {pattern};
    return condition;
}

} // namespace

const QStringList& CompoundQuery::conditions()
{
    static const QStringList list = {QStringLiteral("包含"), QStringLiteral("不包含"), QStringLiteral("前缀"),
                                     QStringLiteral("后缀"), QStringLiteral("等于"), QStringLiteral("不等于"),
                                     QStringLiteral("大于"), QStringLiteral("大于等于"), QStringLiteral("小于"),
                                     QStringLiteral("小于等于")};
    return list;
}

const QStringList& CompoundQuery::openBracketChoices()
{
    static const QStringList list = {QStringLiteral("((((("), QStringLiteral("(((("), QStringLiteral("((("),
                                     QStringLiteral("(("), QStringLiteral("(")};
    return list;
}

const QStringList& CompoundQuery::closeBracketChoices()
{
    static const QStringList list = {QStringLiteral(")"), QStringLiteral("))"), QStringLiteral(")))"),
                                     QStringLiteral("))))"), QStringLiteral(")))))")};
    return list;
}

QString CompoundQuery::firstLine(Scope scope, const QString& orderTable)
{
    switch (scope) {
    // The template page and the orders page both select straight from orderTable; the other scopes
    // take their table from SearchStatement::tableOf.
    case Scope::TemplatePage: return QStringLiteral("Select   * from ") + orderTable;
    case Scope::Orders: return QStringLiteral("Select  * from ") + orderTable;
    case Scope::Senders:
    case Scope::PrintLog:
    case Scope::Postal: break;
    }
    return QStringLiteral("Select * from ") + SearchStatement::tableOf(pageOf(scope), orderTable);
}

QString CompoundQuery::fragment(int index, const QString& value)
{
    // This is display text only: the value appears as typed, and the SQL that runs comes from
    // rowCondition.
    const QString quoted = u'\'' + value + u'\'';
    switch (index) {
    case 0: return QStringLiteral(" like '%") + value + QStringLiteral("%'");
    case 1: return QStringLiteral(" not like  '%") + value + QStringLiteral("%'");
    case 2: return QStringLiteral(" like '") + value + QStringLiteral("%'");
    case 3: return QStringLiteral(" like '%") + value + u'\'';
    case 4: return QStringLiteral(" = ") + quoted;
    case 5: return QStringLiteral(" <>  ") + quoted;
    default: break;
    }
    // Indices 6 to 9 fall through to the operator list; index 7, for example, gives " >= "
    // followed by the quoted value.
    return u' ' + ComparisonOps[index - 4] + u' ' + quoted;
}

Statement CompoundQuery::build(const Dialect& dialect, Scope scope, const QString& orderTable, const FieldList& fields,
                               const QStringList& orderFieldNames, const QList<CompoundRow>& rows)
{
    // Only the counts are compared here, over every row, as the window has always done.
    QString opens, closes;
    // Every row counts here, including rows that are skipped later for empty content or an unknown
    // condition.
    for (const CompoundRow& row : rows) {
        opens += row.openBrackets;
        closes += row.closeBrackets;
    }
    // For example, "((" in row 1 and ")" in row 2 give 2 against 1, which throws BracketMismatch.
    if (opens.size() != closes.size())
        throw Error(BracketMismatch);

    QStringList displayLines, sqlParts;
    QVariantList binds;
    int depth = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const CompoundRow& row = rows[i];
        // A row with no content is left out entirely; its relation and bracket characters go
        // unchecked.
        if (row.content.isEmpty())
            continue;
        const int index = conditionIndex(row.condition);
        if (index < 0)
            continue;
        const int fieldIndex = indexOfField(fields, row.field);
        // Bracket boxes go into the statement, so they may hold nothing but brackets.
        if (fieldIndex < 0 || !consistsOf(row.openBrackets, u'(') || !consistsOf(row.closeBrackets, u')'))
            throw Error(SettingError);
        QString relation;
        // Row 1 never needs a relation; any later kept row must hold Both or Either.
        if (i > 0) {
            if (row.relation == Both)
                relation = QStringLiteral("and");
            else if (row.relation == Either)
                relation = QStringLiteral("or");
            else
                throw Error(SettingError);
        }
        // A first condition that is not row 1's would begin with and/or.
        if (displayLines.isEmpty() && i > 0)
            throw Error(SettingError);
        // The running depth rejects a close before its open. With ")" in row 1 and "(" in row 2
        // the counts match, but the depth is -1 after row 1.
        depth += int(row.openBrackets.size());
        depth -= int(row.closeBrackets.size());
        if (depth < 0)
            throw Error(SettingError);
        Condition condition;
        try {
            // Any Error from building the condition becomes SettingError, the message the window
            // shows.
            condition = rowCondition(dialect, fields[fieldIndex], index, row.content);
        } catch (const Error&) {
            throw Error(SettingError);
        }
        const QString body = row.openBrackets + row.field + fragment(index, row.content) + row.closeBrackets;
        // Because a first kept row after row 1 has already thrown, i == 0 is exactly the first
        // line and gets "where".
        displayLines.append((i == 0 ? QStringLiteral("where ") : relation + u' ') + body);
        // SQL parts carry upper-case AND/OR and the row's own bracket characters, and are joined
        // by spaces below.
        sqlParts.append((i == 0 ? QString() : relation.toUpper() + u' ') + row.openBrackets + condition.sql
                        + row.closeBrackets);
        binds += condition.binds;
    }
    // Checked again over the kept rows only, since brackets on skipped rows were counted above but
    // not here.
    if (depth != 0)
        throw Error(SettingError);

    const PageKind kind = pageOf(scope);
    Statement statement(SearchStatement::tableOf(kind, orderTable), firstLine(scope, orderTable));
    // With no kept rows the statement has no condition and selects the whole table.
    if (!displayLines.isEmpty())
        statement.addCondition({displayLines.join(QStringLiteral("\r\n")), sqlParts.join(u' '), binds});
    // On the orders and template pages only, a matched ID field becomes the order term, shown as
    // "order by ID".
    if (kind == PageKind::Orders) {
        if (const auto id = SearchStatement::matchField(orderFieldNames, QStringLiteral("ID")))
            statement.setOrder({OrderTerm{*id, false}}, QStringLiteral("order by ID"));
    }
    return statement;
}

} // namespace zorvex
