/*
 * Treats a folder as a set of tables. Each call lists the folder's readable CSV files anew, sorted
 * by name, and load() maps a table name back to its file by scanning that listing again, so files
 * added or removed between calls are seen.
 */
#include "import/csv_folder.h"

#include "common/error.h"
#include "import/csv_reader.h"

#include <QDir>

namespace zorvex {

namespace {

const QString Extension = QStringLiteral(".csv");

QStringList csvFiles(const QString& path)
{
    // Name filters match without regard to letter case, so "ORDERS.CSV" is a table too.
    return QDir(path).entryList({QStringLiteral("*.csv")}, QDir::Files | QDir::Readable, QDir::Name);
}

} // namespace

CsvFolder::CsvFolder(QString path) : m_path(std::move(path)) {}

QString CsvFolder::tableNameOf(const QString& fileName)
{
    // Only a trailing extension in any letter case is cut: "Orders.CSV" becomes "Orders", and
    // other names stay whole.
    if (!fileName.endsWith(Extension, Qt::CaseInsensitive))
        return fileName;
    return fileName.left(fileName.size() - Extension.size());
}

QStringList CsvFolder::tables() const
{
    QStringList names;
    for (const QString& file : csvFiles(m_path))
        names.append(tableNameOf(file));
    return names;
}

CsvTable CsvFolder::load(const QString& table) const
{
    for (const QString& file : csvFiles(m_path)) {
        // The match is exact and case-sensitive. If "a.csv" and "a.CSV" both exist, both are named
        // "a" and the first in the listing is read.
        if (tableNameOf(file) == table)
            return CsvReader::readFile(QDir(m_path).filePath(file), table);
    }
    // toNativeSeparators shows the folder the way the platform writes paths.
    throw Error(QStringLiteral("文件夹 %1 里没有数据表“%2”。").arg(QDir::toNativeSeparators(m_path), table));
}

} // namespace zorvex
