#pragma once

#include "migrate/mdb_schema.h"
#include "migrate/mdb_tool.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace zorvex {

// An Access database read through mdbtools: its tables, their columns and their rows, one
// row at a time. Jet 3 (Access 97) text is decoded as GBK unless GBK finds more bytes it
// cannot decode than the Western code page does, which marks a database written on a Western
// system; the choice reads the database once, byte for byte.
class MdbDatabase {
public:
    // Opens `path`, named `shownPath` in messages (the path as the user knows it, where `path`
    // is another name for the same file); throws Error naming the file when it is missing, cut
    // short or not an Access database, or when mdbtools warns while reading its catalogue.
    explicit MdbDatabase(QString path, QString shownPath = {});

    const QString& path() const { return m_path; }
    const QString& shownPath() const { return m_shownPath; }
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
    // GBK, or the Western code page when GBK cannot decode more of the database's text bytes.
    QString chooseJet3Charset() const;
    MdbTool::Subject subject(const QString& table = {}) const { return {m_shownPath, table}; }

    QString m_path;
    QString m_shownPath;
    QString m_version;
    QString m_jet3Charset;
    QStringList m_tables;
};

} // namespace zorvex
