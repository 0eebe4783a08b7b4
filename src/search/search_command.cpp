/*
 * Implements the search command line. It parses page, field, text and an optional table, then
 * opens the shop for just that page's dataset. It runs the page's search through a prompter that
 * collects messages and prints the found rows as escaped tab-separated lines. Usage errors come
 * out of parseArguments; every Error after that is written to `err` as the collected or thrown
 * message.
 */
#include "search/search_command.h"

#include "common/error.h"
#include "common/prompter.h"
#include "search/page_search.h"
#include "storage/data_module.h"
#include "storage/opened_shop.h"
#include "storage/shop_access.h"

#include <optional>

namespace zorvex {

namespace {

struct Arguments {
    PageKind page = PageKind::Orders;
    QString field;
    QString text;
    QString table;
};

// Matches exactly, letter case included: "Orders" is refused with a usage error.
std::optional<PageKind> pageNamed(const QString& name)
{
    if (name == QLatin1String("orders"))
        return PageKind::Orders;
    if (name == QLatin1String("senders"))
        return PageKind::Senders;
    if (name == QLatin1String("log"))
        return PageKind::PrintLog;
    if (name == QLatin1String("postal"))
        return PageKind::Postal;
    return std::nullopt;
}

// Throws UsageError for a command line that cannot be run.
Arguments parseArguments(const QStringList& args)
{
    // The three options passed true are the ones the usage shows without brackets; --table may be
    // left out.
    const CommandOptions::Parsed parsed = CommandOptions()
                                              .option(QStringLiteral("--page"), true)
                                              .option(QStringLiteral("--field"), true)
                                              .option(QStringLiteral("--text"), true)
                                              .option(QStringLiteral("--table"))
                                              .parse(args);
    const QString pageName = parsed.value(QStringLiteral("--page"));
    const std::optional<PageKind> page = pageNamed(pageName);
    if (!page)
        throw UsageError::badValue(QStringLiteral("--page"), pageName, QStringLiteral("orders、senders、log 或 postal"));
    return {*page, parsed.value(QStringLiteral("--field")), parsed.value(QStringLiteral("--text")),
            parsed.value(QStringLiteral("--table"))};
}

// The page's dataset, opened as the window opens it at start-up.
ShopTask pageTask(PageKind page, const QString& table)
{
    // Only the orders page passes the table name; the other pages' tasks ignore --table.
    switch (page) {
    case PageKind::Orders:
        return {ShopAccess::OrderTable, table};
    case PageKind::Senders:
        return {ShopAccess::Senders};
    case PageKind::Postal:
        return {ShopAccess::PostalTable};
    case PageKind::PrintLog:
        return {ShopAccess::PrintLogTable};
    }
    return {};
}

} // namespace

QString SearchCommand::escapeCell(const QString& value)
{
    QString out;
    out.reserve(value.size());
    // Each backslash is doubled, so a backslash followed by t inside a value prints as three
    // characters and cannot be read back as an escaped tab. A value a<TAB>b prints as a\tb.
    for (const QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString SearchCommand::usage() const
{
    return QStringLiteral(
        "usage: zorvex search --page orders|senders|log|postal --field F --text T [--table T] [--appdir DIR]\n"
        "Finds the records of the page whose field F contains T (letters in any case; %, _ and \\\n"
        "match themselves). --table names the order table (default: the first one). Prints the\n"
        "field names, then one line per record, tab-separated (\\t, \\n, \\r, \\\\ inside values).\n"
        "Exit code 0 done, 1 unknown field or failed search, 2 wrong usage.\n");
}

int SearchCommand::execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Parsed before the try, so a usage error is not caught below and turned into a failed search.
    const Arguments arguments = parseArguments(args);
    try {
        const OpenedShop shop = ShopAccess::open(appDir, pageTask(arguments.page, arguments.table));
        DataModule& data = shop.data();
        Dataset& dataset = pageDataset(arguments.page, data);
        ScriptedPrompter prompter;
        PageSearch search(data, prompter);
        search.setRemembersField(false);
        // The field is checked against the dataset's own field names. Every outcome but Found
        // exits through failed, with the collected messages joined by spaces.
        if (search.search(arguments.page, dataset.fieldNames(), arguments.field, arguments.text)
            != PageSearch::Outcome::Found)
            return failed(err, prompter.messages().join(u' '));
        QStringList cells;
        for (const QString& name : dataset.fieldNames())
            cells.append(escapeCell(name));
        out << cells.join(u'\t') << '\n';
        const int count = dataset.recordCount();
        // Rows are read by index through rowValues, up to the count the search re-took.
        for (int row = 0; row < count; ++row) {
            cells.clear();
            for (const QVariant& value : dataset.rowValues(row))
                cells.append(value.isNull() ? QString() : escapeCell(value.toString()));
            out << cells.join(u'\t') << '\n';
        }
    } catch (const Error& e) {
        return failed(err, e.message());
    }
    return 0;
}

} // namespace zorvex
