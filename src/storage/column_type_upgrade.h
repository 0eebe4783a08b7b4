#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace zorvex {

// Brings the tables of a database made by an earlier build to the column types the SQLite
// dialect declares today. Earlier builds declared memo, date and time columns as written in
// set/newtable.txt, which gives them NUMERIC affinity: SQLite turned "00123" into 123. A table
// needs the upgrade when one of its columns is declared otherwise than
// SqliteDialect::columnType() would declare it; the upgraded table carries the new
// declarations, so the check finds nothing the next time and the upgrade runs once.
//
// All tables of a database are upgraded in one transaction. For each: its rows are copied
// aside with their row ids, the table is emptied, its CREATE statement in the schema is
// replaced by the same statement with only the column types changed (same columns, names,
// order and constraints; the schema version is raised so every connection reads it again),
// and the rows are put back with their row ids. The table keeps its place in the table list,
// its indexes and the views over it. Row counts are compared and the integrity of the file is
// checked before the commit. Values SQLite had already turned into numbers stay those numbers,
// now stored as text.
class ColumnTypeUpgrade {
public:
    // The tables whose column declarations are out of date.
    static QStringList tablesToUpgrade(const QSqlDatabase& db);
    // Upgrades them; returns their names. Throws Error, leaving every table as it was.
    static QStringList run(const QSqlDatabase& db);
};

} // namespace zorvex
