#pragma once

#include "migrate/migration_report.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace zorvex {

// Copies every table of one Access database into one SQLite file, or with no file (a dry
// run) only reads every row. `standardTables` are the tables the program needs in that
// database; one the source lacks is made as a new folder has it (序号 with its one row).
class MdbToSqlite {
public:
    // `sourcePath` is read; `shownPath` names it in messages and the report (empty: the same).
    MdbToSqlite(QString sourcePath, QString shownPath, QString targetRelative, QStringList standardTables);

    // Reads (and when `targetFile` is not empty writes) every table, adding to `report`, and
    // tells `step` which table it reads. Throws Error naming the file on any failure; a
    // half-written target file is the caller's.
    void run(const QString& targetFile, MigrationReport& report, const std::function<void(const QString&)>& step = {}) const;

private:
    QString m_sourcePath;
    QString m_shownPath;
    QString m_targetRelative;
    QStringList m_standardTables;
};

} // namespace zorvex
