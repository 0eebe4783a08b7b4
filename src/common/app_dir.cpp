/*
 * Resolves the working folder and every path under it. locate() picks a root from a fixed order of
 * sources, and the constructor makes that root absolute and clean. path() walks each component of
 * a relative name against the disk, so letter case in existing names does not matter. fileExists()
 * and isWritable() both go through path().
 */
#include "common/app_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace zorvex {

AppDir::AppDir(QString root)
    : m_root(QDir::cleanPath(QDir(root).absolutePath()))
{
}

AppDir AppDir::locate(const QString& explicitDir)
{
    if (!explicitDir.isEmpty())
        return AppDir(explicitDir);
    const QString home = qEnvironmentVariable("ZORVEX_HOME");
    if (!home.isEmpty())
        return AppDir(home);
    // applicationDirPath() needs an application object; without one this source is skipped and the
    // XDG folder is used.
    if (QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        if (QFileInfo(exeDir + QStringLiteral("/data")).isDir())
            return AppDir(exeDir);
    }
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdg.isEmpty())
        xdg = QDir::homePath() + QStringLiteral("/.local/share");
    return AppDir(xdg + QStringLiteral("/zorvex"));
}

bool AppDir::exists() const
{
    return QFileInfo(m_root).isDir();
}

bool AppDir::isWritable() const
{
    const auto writable = [](const QString& dir) {
        // euidaccess judges by the effective user, not the real one; write and search permission
        // are both needed to create entries in a directory.
        return ::euidaccess(QFile::encodeName(dir).constData(), W_OK | X_OK) == 0;
    };
    const QString data = path(QStringLiteral("data"));
    // When data/ does not exist, only the root is checked.
    return writable(m_root) && (!QFileInfo(data).isDir() || writable(data));
}

QString AppDir::path(const QString& relative) const
{
    QString normalised = relative;
    normalised.replace(u'\\', u'/');
    const QStringList parts = normalised.split(u'/', Qt::SkipEmptyParts);

    QString current = m_root;
    bool walking = true; // false once a component is missing: the rest cannot exist either
    for (const QString& part : parts) {
        QString chosen = part;
        if (walking) {
            const QString exact = current + u'/' + part;
            // The exact spelling is tried first, so a directory is listed only on a mismatch. E.g.
            // `Set/x` with a folder `set` on disk lists the root, picks `set` and keeps walking.
            if (!QFileInfo::exists(exact)) {
                walking = false;
                const QDir dir(current);
                const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                for (const QString& entry : entries) {
                    if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                        chosen = entry;
                        walking = true;
                        break;
                    }
                }
            }
        }
        current += u'/' + chosen;
    }
    return current;
}

bool AppDir::fileExists(const QString& relative) const
{
    return QFileInfo::exists(path(relative));
}

} // namespace zorvex
