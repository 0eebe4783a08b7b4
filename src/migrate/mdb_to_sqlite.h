#pragma once

#include "migrate/migration_report.h"

#include <QString>
#include <QStringList>

namespace zorvex {

// Copies every table of one Access database into one SQLite file, or with no file (a dry
// run) only reads every row. `standardTables` are the tables the program needs in that
// database; one the source lacks is made empty as a new folder has it.
class MdbToSqlite {
public:
    MdbToSqlite(QString sourcePath, QString targetRelative, QStringList standardTables);

    // Reads (and when `targetFile` is not empty writes) every table, adding to `report`.
    // Throws Error naming the file on any failure; a half-written target file is the caller's.
    void run(const QString& targetFile, MigrationReport& report) const;

private:
    QString m_sourcePath;
    QString m_targetRelative;
    QStringList m_standardTables;
};

} // namespace zorvex
