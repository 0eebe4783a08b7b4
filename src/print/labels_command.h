#pragma once

#include "common/cli_command.h"

namespace zorvex {

// `zorvex labels --template NAME [--table T] (--pdf OUT | --printer P)`: every order of the
// table as one label on sheets of the label paper in use, all pages in one job, as the label
// preview prints them. Writes no print-log rows.
class LabelsCommand : public Command {
public:
    QString name() const override { return QStringLiteral("labels"); }
    QString summary() const override { return QStringLiteral("print the orders as label sheets, to a printer or a PDF file"); }
    QString usage() const override;
    bool needsGui() const override { return true; }

protected:
    int execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) override;
};

} // namespace zorvex
