#pragma once

#include "common/cli_command.h"

namespace zorvex {

// `zorvex search --page orders|senders|log|postal --field F --text T [--table T]`: the page's
// single-field search. Prints a line of field names, then one line per record found, values
// separated by tabs (a tab, line break or backslash inside a value as \t, \n, \\). A field the
// page does not have exits with 1.
class SearchCommand : public Command {
public:
    QString name() const override { return QStringLiteral("search"); }
    QString summary() const override { return QStringLiteral("single-field search of a data page, rows as tab-separated lines"); }
    QString usage() const override;

protected:
    int execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) override;

    // A value as one tab-separated cell.
    static QString escapeCell(const QString& value);
};

} // namespace zorvex
