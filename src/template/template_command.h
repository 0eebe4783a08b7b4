#pragma once

#include "common/cli_command.h"

namespace zorvex {

// `zorvex template list|dump NAME|resave NAME`: the catalogue's template names, one a line; a
// template's parameter record as JSON; and a read-and-write-back of the record, which leaves
// every byte of a well-formed 19448-byte file as it was (a longer file is cut to 19448 bytes).
class TemplateCommand : public Command {
public:
    QString name() const override;
    QString summary() const override;
    QString usage() const override;

protected:
    int execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) override;

private:
    int list(const AppDir& appDir, QTextStream& out);
    int dump(const AppDir& appDir, const QString& name, QTextStream& out, QTextStream& err);
    int resave(const AppDir& appDir, const QString& name, QTextStream& out);
    static QString existingParamsPath(const AppDir& appDir, const QString& name);
};

} // namespace zorvex
