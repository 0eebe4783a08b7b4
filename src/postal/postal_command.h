#pragma once

#include "common/cli_command.h"

namespace zorvex {

// `zorvex postal import FILE.csv [--replace]` fills the postal-code table from a CSV file (a
// table with rows is refused unless --replace), printing the columns left out and the final
// count, with progress on `err`. `zorvex postal lookup (--code P | --address TEXT)` prints the
// row found as "code<TAB>省市<TAB>县市", or nothing when no row is found.
class PostalCommand : public Command {
public:
    QString name() const override { return QStringLiteral("postal"); }
    QString summary() const override { return QStringLiteral("import the postal-code table or look a code up"); }
    QString usage() const override;

protected:
    int execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) override;

    // The refusal of an import over rows without --replace: it names the option.
    static QString notEmptyMessage(int rows)
    {
        return QStringLiteral("邮政编码表中已有%1条记录，没有导入。要用这个文件替换它们，请加上 --replace。").arg(rows);
    }

private:
    int runImport(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) const;
    int runLookup(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err) const;
};

} // namespace zorvex
