/*
 * Builds the statement of a single-field search. The table comes from the page kind and the first
 * line from kind and origin. There is one contains condition, plus an order by ID only for the
 * orders search bar.
 */
#include "search/search_statement.h"

#include "search/typed_compare.h"
#include "storage/dialect.h"
#include "storage/letter_fold.h"

namespace zorvex {

std::optional<QString> SearchStatement::matchField(const QStringList& fieldList, const QString& typed)
{
    for (const QString& field : fieldList) {
        // The first entry equal apart from case wins, and the list's spelling is returned: "id"
        // against ["ID", …] gives "ID".
        if (field.compare(typed, Qt::CaseInsensitive) == 0)
            return field;
    }
    return std::nullopt;
}

QString SearchStatement::containsPattern(const QString& text)
{
    return u'%' + TypedCompare::likeEscaped(LetterFold::fold(text)) + u'%';
}

QString SearchStatement::tableOf(PageKind kind, const QString& orderTable)
{
    switch (kind) {
    case PageKind::Orders: return orderTable;
    case PageKind::Senders: return QStringLiteral("用户基本资料");
    case PageKind::PrintLog: return QStringLiteral("打印记录");
    case PageKind::Postal: return QStringLiteral("邮政编码");
    }
    return {};
}

QString SearchStatement::firstLine(PageKind kind, const QString& table, Origin origin)
{
    // The dialog is checked first, so an orders search from the dialog gets one space after
    // Select, not the bar's two.
    if (origin == Origin::Dialog)
        return QStringLiteral("Select * from ") + table;
    switch (kind) {
    case PageKind::Orders: return QStringLiteral("Select  * from ") + table;
    case PageKind::Postal: return QStringLiteral("Select * from  ") + table;
    case PageKind::Senders:
    case PageKind::PrintLog: break;
    }
    return QStringLiteral("Select * from ") + table;
}

Condition SearchStatement::condition(const Dialect& dialect, const QString& field, const QString& text)
{
    Condition condition;
    // The shown line embeds the raw text, quotes included. The SQL gets only the quoted field name
    // and the bound pattern, so the text itself never enters the SQL.
    condition.displayText = QStringLiteral("where ") + field + QStringLiteral(" like '%") + text + QStringLiteral("%'");
    condition.sql = dialect.containsMatch(dialect.quoteIdentifier(field), LetterFold::reaches(text));
    condition.binds = {containsPattern(text)};
    return condition;
}

Statement SearchStatement::build(const Dialect& dialect, PageKind kind, const QString& orderTable,
                                 const QStringList& fieldList, const QString& field, const QString& text, Origin origin)
{
    const QString table = tableOf(kind, orderTable);
    Statement statement(table, firstLine(kind, table, origin));
    statement.addCondition(condition(dialect, field, text));
    if (kind == PageKind::Orders && origin == Origin::SearchBar) {
        if (const auto id = matchField(fieldList, QStringLiteral("ID")))
            statement.setOrder({OrderTerm{*id, false}}, QStringLiteral("order by ID"));
    }
    return statement;
}

} // namespace zorvex
