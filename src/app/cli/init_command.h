#pragma once

#include "common/cli_command.h"

namespace zorvex {

// `zorvex init`: creates and seeds the working folder where anything is missing; prints its path.
class InitCommand : public Command {
public:
    QString name() const override { return QStringLiteral("init"); }
    QString summary() const override { return QStringLiteral("create and seed the working folder if needed"); }
    QString usage() const override;

protected:
    int execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) override;
};

} // namespace zorvex
