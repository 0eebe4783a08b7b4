#pragma once

#include "common/cli_command.h"

namespace zorvex {

// `zorvex tables`: the order tables and the standard tables, each with its row count.
class TablesCommand : public Command {
public:
    QString name() const override { return QStringLiteral("tables"); }
    QString summary() const override { return QStringLiteral("list the order tables and standard tables with row counts"); }
    QString usage() const override;

protected:
    int execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) override;
};

} // namespace zorvex
