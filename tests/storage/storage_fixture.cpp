/*
 * Builds a seeded working folder inside a temporary directory and opens its order database, own
 * data and print log. Optionally, a given order database file is copied over the seeded one before
 * anything opens. exec runs statements on the order database and ends the process at the first
 * error.
 */
#include "storage_fixture.h"

#include "storage/working_folder.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace zorvex::test {

SeededFolder::SeededFolder(const QString& orderDatabase)
    : m_appDir(m_dir.path())
{
    WorkingFolder(m_appDir).seed();
    if (!orderDatabase.isEmpty()) {
        const QString target = m_appDir.path(Databases::OrderDbPath);
        // The seeded file is removed first because QFile::copy does not overwrite an existing
        // target.
        if (!QFile::remove(target) || !QFile::copy(orderDatabase, target))
            qFatal("cannot copy %s", qPrintable(orderDatabase));
    }
    m_databases = std::make_unique<Databases>(m_appDir);
    m_databases->openOrderDatabase();
    m_databases->openOwnData();
    m_databases->openPrintLog();
}

void SeededFolder::exec(const QStringList& statements)
{
    QSqlQuery query(m_databases->orderDatabase());
    for (const QString& sql : statements) {
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    }
}

} // namespace zorvex::test
