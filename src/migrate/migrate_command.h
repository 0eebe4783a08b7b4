#pragma once

#include "common/cli_command.h"

namespace zorvex {

// `zorvex migrate --from DIR [--dry-run]`: an existing shop folder into the working folder.
class MigrateCommand : public Command {
public:
    QString name() const override { return QStringLiteral("migrate"); }
    QString summary() const override { return QStringLiteral("move an existing shop folder (Access databases, settings, templates) in"); }
    QString usage() const override;

protected:
    int execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) override;
};

} // namespace zorvex
