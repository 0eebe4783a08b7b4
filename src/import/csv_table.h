#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvex {

// One CSV file read whole: the header line's names and the rows under it. Every row has exactly
// one cell per column: missing cells are null strings, extra cells are dropped and their lines
// listed. An unquoted empty cell is a null string, a quoted "" an empty one.
struct CsvTable {
    QString name;
    QString encoding;                 // "UTF-8" or "GB18030"
    QStringList columns;
    QList<QStringList> rows;
    QList<int> rowLines;              // line of the file where each row starts (header = line 1)
    QList<int> linesWithExtraCells;

    int rowCount() const { return int(rows.size()); }
};

} // namespace zorvex
