#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvex {

// What a migration found and did, for the dry run and the real run alike.
struct MigrationReport {
    struct Table {
        QString database;   // the target database, e.g. "data/客户数据总库.db"
        QString name;
        qint64 rowsRead = 0;     // for a table made anew, the rows it is made with
        qint64 rowsCounted = 0; // mdb-count
        qint64 rowsWritten = -1; // -1 in a dry run
        QStringList columns;    // "name type"
        bool createdAsNew = false; // a standard table the source lacked, made as a new folder has it
        bool extra = false;        // not a standard table of its database
    };
    QList<Table> tables;
    QStringList databases;    // "source → target (version, charset)"
    QStringList filesCopied;  // relative target paths
    QStringList filesSkipped; // "path: why"
    QStringList notes;
    QStringList problems;
    QString backup; // where the working folder that was replaced now is; empty when there was none

    // The report as plain lines: tables tab-separated, then files, notes and problems.
    QString text() const;
};

} // namespace zorvex
