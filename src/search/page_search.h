#pragma once

#include "pages/page_kind.h"
#include "search/search_statement.h"

#include <QStringList>
#include <optional>

namespace zorvex {

class DataModule;
class Prompter;

// The single-field search of the data pages and of the orders' search dialog: checks the field
// against the page's field list, re-opens the page's dataset on the search statement, re-takes
// the stored count and remembers the field in the page's file. Every failure is shown as one
// message; the page then keeps showing what it showed before.
class PageSearch {
public:
    static inline const QString FieldError = QStringLiteral("查询字段错误！");
    static inline const QString DialogFieldFile = QStringLiteral("set/morensearch_one_field");

    // Kept: a record being edited on the page was kept at the user's word; nothing ran.
    enum class Outcome { Found, FieldRejected, Failed, Kept };

    PageSearch(DataModule& data, Prompter& prompter) : m_data(data), m_prompter(prompter) {}

    // Whether a search writes the field into the page's remembered-field file (the window's
    // searches do; a script's search leaves the window's choice alone).
    void setRemembersField(bool remembers) { m_remembersField = remembers; }

    // The file under AppDir remembering the field last searched on the page's bar.
    static QString fieldFile(PageKind kind);

    // The search bar of `kind`, whose field box lists `fieldList`.
    Outcome search(PageKind kind, const QStringList& fieldList, const QString& field, const QString& text);
    // The orders' search dialog: no "order by" line, its own remembered-field file.
    Outcome searchFromDialog(const QStringList& fieldList, const QString& field, const QString& text);

    // The first line of a remembered-field file; nullopt when it does not exist or is unreadable.
    std::optional<QString> rememberedField(PageKind kind) const;
    std::optional<QString> rememberedDialogField() const;

private:
    Outcome run(PageKind kind, SearchStatement::Origin origin, const QStringList& fieldList, const QString& field,
                const QString& text, const QString& rememberFile);
    std::optional<QString> readRemembered(const QString& file) const;

    DataModule& m_data;
    Prompter& m_prompter;
    bool m_remembersField = true;
};

} // namespace zorvex
