#pragma once

#include "common/cli_command.h"

namespace zorvex {

// `zorvex import FILE.csv [--table T]`: a marketplace order report into an order table (the
// first one unless named) with the automatic pairing, all rows or none. Prints the guessed
// pairings, the columns and cells left out and the final count; progress goes to `err`.
class ImportCommand : public Command {
public:
    QString name() const override { return QStringLiteral("import"); }
    QString summary() const override { return QStringLiteral("import a marketplace order report (CSV) into an order table"); }
    QString usage() const override;
    int run(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) override;
};

} // namespace zorvex
