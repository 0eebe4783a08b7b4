#include "app/cli/table_command.h"

#include "common/error.h"
#include "storage/data_module.h"
#include "storage/shop_access.h"
#include "storage/table_files.h"

namespace zorvex {

QString TableCommand::usage() const
{
    return QStringLiteral("usage: zorvex table create NAME [--appdir DIR]\n"
                          "       zorvex table drop NAME --yes [--appdir DIR]\n"
                          "create makes the order table NAME from set/newtable.txt; drop deletes it with all its\n"
                          "rows, and only with --yes. Both work on the order tables 'zorvex tables' lists.\n");
}

int TableCommand::run(const AppDir& appDir, const QStringList& args, QTextStream&, QTextStream& err)
{
    const QString action = args.value(0);
    QStringList words = args.mid(1);
    const bool confirmed = words.removeAll(QStringLiteral("--yes")) > 0;
    const bool create = action == QLatin1String("create");
    if ((!create && action != QLatin1String("drop")) || words.size() != 1 || (create && confirmed)) {
        err << usage();
        return 2;
    }
    if (!create && !confirmed) {
        err << "zorvex table: drop deletes the table with all its rows; give --yes to do it\n" << usage();
        return 2;
    }
    try {
        DataModule data(appDir);
        ShopAccess(data).open(ShopAccess::OrderTables);
        TableFiles files(data);
        if (create)
            files.create(words.first());
        else
            files.drop(words.first());
    } catch (const Error& e) {
        return failed(err, e.message());
    }
    return 0;
}

} // namespace zorvex
