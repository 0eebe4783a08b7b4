#pragma once

#include "common/cli_command.h"

namespace zorvex {

// `zorvex print --template NAME [--table T] --records all|N|N-M [--copies K] (--pdf OUT | --printer P) [--no-log]`:
// prints all orders, order N or orders N to M (counted from 1 in the table's order) onto the
// template in one job on the form's own paper, through the window's batch printing, print log
// and tallies.
class PrintCommand : public Command {
public:
    QString name() const override { return QStringLiteral("print"); }
    QString summary() const override { return QStringLiteral("print orders onto a template, to a printer or a PDF file"); }
    QString usage() const override;
    bool needsGui() const override { return true; }

protected:
    int execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) override;
};

} // namespace zorvex
