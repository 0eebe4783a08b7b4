#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zorvex {

// One CSV file read whole: the header line's names and the rows under it. Every row has exactly
// one cell per column: missing cells are null strings and such rows are kept with the cells
// they had (an import refuses them: the file was cut off), extra cells are dropped and their
// lines listed. An unquoted empty cell is a null string, a quoted "" an empty one.
struct CsvTable {
    QString name;
    QString path;                     // the file, for messages
    QString encoding;                 // "UTF-8" or "GB18030"
    QStringList columns;
    QList<QStringList> rows;
    QList<int> rowLines;              // line of the file where each row starts (header = line 1)
    QList<int> linesWithExtraCells;
    QMap<int, int> shortRows;         // row → cells it had, for rows with fewer cells than columns

    int rowCount() const { return int(rows.size()); }
};

} // namespace zorvex
