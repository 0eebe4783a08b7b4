#pragma once

#include "import/csv_table.h"

#include <QString>
#include <QStringList>

namespace zorvex {

// A folder of CSV files seen as a database: every `.csv` file (any letter case) is a table named
// after the file without that extension, so names with spaces, quotes or dots stay as they are.
// No statement is ever built from a table name.
class CsvFolder {
public:
    explicit CsvFolder(QString path);

    const QString& path() const { return m_path; }
    // The table names, sorted by name; re-read from the folder on every call.
    QStringList tables() const;
    // Reads the table's file whole (see CsvReader). Throws Error when it is missing or bad.
    CsvTable load(const QString& table) const;

    static QString tableNameOf(const QString& fileName);

private:
    QString m_path;
};

} // namespace zorvex
