/*
 * Keeps the print counts as one number per text file under tj/: one file per day, plus heji.txt
 * for all days. It also reads the zdse.cfg switch.
 */
#include "print/print_tallies.h"

#include "common/date_formats.h"
#include "common/error.h"
#include "common/gbk_text_file.h"

#include <QDir>

namespace zorvex {

QString PrintTallies::dailyPath(const QDate& day) const
{
    return m_appDir.path(QStringLiteral("tj/") + shortDate(day) + QStringLiteral(".txt"));
}

QString PrintTallies::totalPath() const
{
    return m_appDir.path(QStringLiteral("tj/heji.txt"));
}

qint64 PrintTallies::readCount(const QString& path)
{
    try {
        bool ok = false;
        const qint64 count = GbkText::readFirstLine(path).value_or(QString()).trimmed().toLongLong(&ok);
        // A missing file, an unreadable number, or a zero or negative count reads as 0.
        return ok && count > 0 ? count : 0;
    } catch (const Error&) {
        // A damaged tally must not stop printing; it starts again from 0.
        return 0;
    }
}

void PrintTallies::add(int forms, const QDate& day) const
{
    if (forms <= 0)
        return;
    const QString folder = m_appDir.path(QStringLiteral("tj"));
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("不能创建文件夹 %1").arg(folder));
    // Both files get the old count plus forms: a daily 12 with 3 new forms becomes 15.
    for (const QString& path : {dailyPath(day), totalPath()})
        GbkText::writeValue(path, QString::number(readCount(path) + forms));
}

bool PrintTallies::autoSetPrinterForced(const AppDir& appDir)
{
    try {
        // Only a first line of exactly 1 counts; a missing file gives no line and so false.
        return GbkText::readFirstLine(appDir.path(QStringLiteral("zdse.cfg"))) == QStringLiteral("1");
    } catch (const Error&) {
        return false;
    }
}

} // namespace zorvex
