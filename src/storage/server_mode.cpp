/*
 * Decides from two files in the application folder whether the order server is used, and returns
 * the connection string when it is.
 */
#include "storage/server_mode.h"

#include "common/gbk_text_file.h"

namespace zorvex {

std::optional<QString> serverConnectionString(const AppDir& appDir)
{
    const QString switchPath = appDir.path(QStringLiteral("sqlon.dat"));
    const QString connectionPath = appDir.path(QStringLiteral("sql.dat"));
    const std::optional<QString> switchLine = GbkText::readFirstLine(switchPath);
    if (!switchLine || *switchLine != QLatin1String("1"))
        return std::nullopt;
    // The first line of sql.dat is returned as read, including an empty optional.
    return GbkText::readFirstLine(connectionPath);
}

} // namespace zorvex
