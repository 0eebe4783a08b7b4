#pragma once

#include "migrate/mdb_schema.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace zorvex {

// An Access database read through mdbtools: its tables, their columns and their rows, one
// row at a time. Jet 3 (Access 97) text is decoded as GBK unless GBK loses characters that
// the Western code page keeps, which marks a database written on a Western system.
class MdbDatabase {
public:
    // Opens `path`; throws Error naming the file when it is missing or not an Access database.
    explicit MdbDatabase(QString path);

    const QString& path() const { return m_path; }
    const QString& version() const { return m_version; }      // "JET3", "JET4", "ACE12" …
    const QString& jet3Charset() const { return m_jet3Charset; } // empty for Jet 4 and later
    const QStringList& tableNames() const { return m_tables; }

    MdbTable table(const QString& name) const;
    // The row count mdb-count gives.
    qint64 countRows(const QString& table) const;

    // One stored value of a cell and, when the cell could not be read as it stands, why.
    struct Cell {
        QVariant value;
        QString problem;
    };
    static Cell convert(const MdbColumn& column, const QString& text);

    // Calls `row` with each row's values in column order (NULL for an empty cell) and the
    // problems found in it. Throws Error when the export fails or its columns differ.
    using RowSink = std::function<void(const QVariantList& values, const QStringList& problems)>;
    void readRows(const MdbTable& table, const RowSink& row) const;

private:
    QStringList listTables(const QString& charset) const;
    // How many '?' the tools print under `charset`: the mark of a byte it cannot decode.
    qint64 undecodable(const QString& charset) const;

    QString m_path;
    QString m_version;
    QString m_jet3Charset;
    QStringList m_tables;
};

} // namespace zorvex
