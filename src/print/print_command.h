#pragma once

#include "common/cli_command.h"

namespace zorvex {

// `zorvex print --template NAME [--table T] --records N (--pdf OUT | --printer P) [--no-log]`:
// prints order N (counted from 1 in the table's order) onto the template, on the form's own
// paper, through the same binding, rendering and print log as the window.
class PrintCommand : public Command {
public:
    QString name() const override { return QStringLiteral("print"); }
    QString summary() const override { return QStringLiteral("print orders onto a template, to a printer or a PDF file"); }
    QString usage() const override;
    bool needsGui() const override { return true; }
    int run(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) override;
};

} // namespace zorvex
