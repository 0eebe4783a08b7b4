#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvex {

// How a column's values are read from mdb-export and stored.
enum class MdbValueKind { Text, Integer, Floating, Currency, DateTime, Guid, Binary };

// One column of an Access table as mdb-schema describes it.
struct MdbColumn {
    QString name;
    QString accessType;      // as mdb-schema's access backend prints it: "Text (50)", "Long Integer" …
    bool autoNumber = false; // only mdb-schema's postgres backend shows it (SERIAL)

    MdbValueKind kind() const;
    // The type the table is declared with, as the program's table files write types:
    // char(n) counting characters, memo, integer, number, currency, date, blob.
    QString declaredType() const;
};

struct MdbTable {
    QString name;
    QList<MdbColumn> columns;
};

// Reads the columns of one table from mdb-schema's access backend output and marks the
// AutoNumber columns from its postgres backend output (matched by position, since that
// backend folds names to lower case). Throws Error naming `sourceFile` when no table is found.
MdbTable parseMdbSchema(const QString& table, const QString& accessSchema, const QString& postgresSchema,
                        const QString& sourceFile);

} // namespace zorvex
