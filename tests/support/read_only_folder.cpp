/*
 * Implements ReadOnlyFolder: the constructor records every entry under the root, hidden ones
 * included, then the root itself, and strips write permission from each. The destructor gives the
 * owner write permission back on the same list.
 */
#include "read_only_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace zorvex::test {

namespace {

constexpr unsigned Nobody = 65534; // the user and the group nobody

void setMode(const QString& path, bool writable)
{
    const bool dir = QFileInfo(path).isDir();
    QFile::Permissions p = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    if (dir)
        p |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    if (writable)
        p |= QFile::WriteOwner;
    QFile::setPermissions(path, p);
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(QString root) : m_root(QDir::cleanPath(std::move(root)))
{
    QDirIterator it(m_root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        m_paths.append(it.next());
    m_paths.append(m_root);
    for (const QString& path : m_paths)
        setMode(path, false);
    if (geteuid() == 0) {
        // The folders above, up to the temporary folder, must let the other user through (a
        // temporary folder is private).
        const QString temp = QDir::cleanPath(QDir::tempPath()) + u'/';
        for (QDir up(m_root); up.cdUp() && up.path().startsWith(temp);) {
            const QFileInfo info(up.path());
            QFile::setPermissions(up.path(), info.permissions() | QFile::ExeOther);
        }
        // The group is changed first, since once the effective user is nobody the process may no
        // longer change its group; the switch counts only if both calls succeed.
        m_switchedUser = setegid(Nobody) == 0 && seteuid(Nobody) == 0;
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // Root is regained first, because setegid(0) needs it.
    if (m_switchedUser && (seteuid(0) != 0 || setegid(0) != 0))
        qFatal("cannot return to the root user");
    for (const QString& path : m_paths)
        setMode(path, true);
}

} // namespace zorvex::test
