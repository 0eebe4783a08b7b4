#pragma once

#include "pages/page_kind.h"
#include "storage/statement.h"

#include <QStringList>
#include <optional>

namespace zorvex {

class Dialect;

// The statement of a single-field search, built the same way for the four search bars and the
// search dialog. Its lines read as the program has always shown them ("Select  * from 订单",
// "where 省市 like '%江苏%'", "order by ID"); what runs quotes the field name and binds the
// text as a LIKE pattern in which `%`, `_` and `\` stand for themselves.
class SearchStatement {
public:
    enum class Origin { SearchBar, Dialog };

    // The entry of `fieldList` that `typed` names, compared without regard to letter case.
    static std::optional<QString> matchField(const QStringList& fieldList, const QString& typed);
    // `text` with `\`, `%` and `_` preceded by `\`, and `%` on both sides.
    static QString containsPattern(const QString& text);
    // The first line: "Select  * from T" on the orders bar, "Select * from T" in the dialog,
    // the senders and print-log bars, "Select * from  邮政编码" on the postal bar.
    static QString firstLine(PageKind kind, const QString& table, Origin origin);
    // The table each page searches; orders: `orderTable`.
    static QString tableOf(PageKind kind, const QString& orderTable);
    // The condition "where F like '%T%'" with the text bound.
    static Condition condition(const Dialect& dialect, const QString& field, const QString& text);
    // The whole statement; `field` must already be an entry of `fieldList` (see matchField).
    // Only the orders bar adds "order by ID", when the list holds an ID field.
    static Statement build(const Dialect& dialect, PageKind kind, const QString& orderTable, const QStringList& fieldList,
                           const QString& field, const QString& text, Origin origin);
};

} // namespace zorvex
