#pragma once

#include "common/cli_command.h"

namespace zorvex {

// `zorvex import FILE.csv [--table T] [--mapping auto|remembered|FILE] [--dry-run]`: a
// marketplace order report into an order table (the first one unless named), all rows or none,
// paired as MappingChoice says. Prints the guessed pairings, the columns and cells left out and
// the final count, and remembers the pairing for the header; progress goes to `err`.
// --dry-run prints the pairing and the first rows as they would be stored instead.
class ImportCommand : public Command {
public:
    QString name() const override { return QStringLiteral("import"); }
    QString summary() const override { return QStringLiteral("import a marketplace order report (CSV) into an order table"); }
    QString usage() const override;

protected:
    int execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) override;
};

} // namespace zorvex
