#pragma once

#include "common/cli_command.h"

namespace zorvex {

// `zorvex table create NAME` and `zorvex table drop NAME --yes`: the order-table files of the
// window's "新建/删除表文件", on the orders' database (the server in server mode).
class TableCommand : public Command {
public:
    QString name() const override { return QStringLiteral("table"); }
    QString summary() const override { return QStringLiteral("create an order table from set/newtable.txt, or drop one"); }
    QString usage() const override;

protected:
    int execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) override;
};

} // namespace zorvex
