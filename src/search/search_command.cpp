#include "search/search_command.h"

#include "common/error.h"
#include "common/prompter.h"
#include "search/page_search.h"
#include "storage/data_module.h"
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

std::optional<Arguments> parseArguments(const QStringList& args)
{
    Arguments parsed;
    bool hasPage = false, hasField = false, hasText = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString option = args[i];
        QString value;
        const qsizetype equals = option.indexOf(u'=');
        if (option.startsWith(QLatin1String("--")) && equals > 0) {
            value = option.mid(equals + 1);
            option.truncate(equals);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return std::nullopt;
        }
        if (option == QLatin1String("--page")) {
            const std::optional<PageKind> page = pageNamed(value);
            if (!page)
                return std::nullopt;
            parsed.page = *page;
            hasPage = true;
        } else if (option == QLatin1String("--field")) {
            parsed.field = value;
            hasField = true;
        } else if (option == QLatin1String("--text")) {
            parsed.text = value;
            hasText = true;
        } else if (option == QLatin1String("--table")) {
            parsed.table = value;
        } else {
            return std::nullopt;
        }
    }
    if (!hasPage || !hasField || !hasText)
        return std::nullopt;
    return parsed;
}

// Opens the page's dataset as the window does at start-up.
void openPage(DataModule& data, PageKind page, const QString& table)
{
    ShopAccess shop(data);
    switch (page) {
    case PageKind::Orders:
        shop.open(ShopAccess::OrderTables);
        shop.openOrderTable(table);
        return;
    case PageKind::Senders:
        shop.open(ShopAccess::OwnData);
        data.openSenders();
        return;
    case PageKind::Postal:
        shop.open(ShopAccess::OwnData);
        data.openPostal();
        return;
    case PageKind::PrintLog:
        shop.open(ShopAccess::PrintLog);
        data.openPrintLog();
        return;
    }
}

} // namespace

QString SearchCommand::escapeCell(const QString& value)
{
    QString out;
    out.reserve(value.size());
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

int SearchCommand::run(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err)
{
    const std::optional<Arguments> arguments = parseArguments(args);
    if (!arguments) {
        err << usage();
        return 2;
    }
    try {
        DataModule data(appDir);
        openPage(data, arguments->page, arguments->table);
        Dataset& dataset = pageDataset(arguments->page, data);
        ScriptedPrompter prompter;
        PageSearch search(data, prompter);
        search.setRemembersField(false);
        if (search.search(arguments->page, dataset.fieldNames(), arguments->field, arguments->text)
            != PageSearch::Outcome::Found)
            return failed(err, prompter.messages().join(u' '));
        QStringList cells;
        for (const QString& name : dataset.fieldNames())
            cells.append(escapeCell(name));
        out << cells.join(u'\t') << '\n';
        const int count = dataset.recordCount();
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
