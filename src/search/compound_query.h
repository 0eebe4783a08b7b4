#pragma once

#include "pages/page_kind.h"
#include "storage/field_info.h"
#include "storage/statement.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvex {

class Dialect;

// One row of the compound query window, as its boxes hold it.
struct CompoundRow {
    QString openBrackets;
    QString field;
    QString condition = QStringLiteral("包含");
    QString content;
    QString closeBrackets;
    QString relation = QStringLiteral("同时满足"); // rows 2 to 5 only
};

// The statement of the compound query: up to five rows, each a condition on one field of the
// page, joined by and/or with brackets. The lines read as the program has always shown them
// ("where 省市 like '%广东%'", "and (县市 = '广州')"); what runs quotes each field name, binds
// each value in its field's type and takes brackets only as bracket characters. A rejected
// setting throws Error with the message the window shows.
class CompoundQuery {
public:
    static constexpr int RowCount = 5;
    static inline const QString BracketMismatch = QStringLiteral("括号设置不对称！");
    static inline const QString SettingError = QStringLiteral("查询设置错误！");
    static inline const QString Both = QStringLiteral("同时满足");
    static inline const QString Either = QStringLiteral("一个满足");

    // The ten conditions in list order, and the bracket boxes' choices.
    static const QStringList& conditions();
    static const QStringList& openBracketChoices();
    static const QStringList& closeBracketChoices();

    // Which page the window works on; the template page queries the orders.
    enum class Scope { TemplatePage, Orders, Senders, PrintLog, Postal };
    static Scope scopeOf(PageKind kind) { return Scope(int(kind) + 1); }
    static PageKind pageOf(Scope scope) { return scope == Scope::TemplatePage ? PageKind::Orders : PageKind(int(scope) - 1); }

    // "Select   * from T" (template page), "Select  * from T" (orders), "Select * from T".
    static QString firstLine(Scope scope, const QString& orderTable);
    // The display text after the field name for condition `index`, value as typed.
    static QString fragment(int index, const QString& value);

    // The whole statement over `fields` (the page dataset's fields). `orderFieldNames`: the
    // orders' field list, whose ID field adds "order by ID" on the template and orders pages.
    static Statement build(const Dialect& dialect, Scope scope, const QString& orderTable, const FieldList& fields,
                           const QStringList& orderFieldNames, const QList<CompoundRow>& rows);
};

} // namespace zorvex
