/*
 * Gives each import test a fresh temporary home folder, seeded, with the default order table
 * opened through a DataModule. It also makes a csv folder beside home for input files. Helpers
 * write CSV bytes, run SQL and read rows of 淘宝订单 back.
 */
#pragma once

#include "storage/data_module.h"
#include "storage/working_folder.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace zorvex::test {

// A seeded working folder with the default order table open in a DataModule, and a folder
// beside it for CSV files.
class ImportFixture {
public:
    // m_dir is declared before m_appDir, and members are built in declaration order, so its path
    // exists when this initialiser reads it.
    ImportFixture() : m_appDir(m_dir.filePath(QStringLiteral("home")))
    {
        QDir().mkpath(m_appDir.root());
        QDir().mkpath(csvFolder());
        // The folder is seeded before the DataModule is built, and the database is connected
        // before the table is opened.
        WorkingFolder(m_appDir).seed();
        m_data = std::make_unique<DataModule>(m_appDir);
        m_data->connectOrderDatabase();
        m_data->openOrderTable(WorkingFolder::DefaultOrderTable);
    }

    const AppDir& appDir() const { return m_appDir; }
    DataModule& data() { return *m_data; }
    QString csvFolder() const { return m_dir.filePath(QStringLiteral("csv")); }

    QString writeCsv(const QString& fileName, const QByteArray& bytes) const
    {
        const QString path = csvFolder() + u'/' + fileName;
        QFile file(path);
        // A failed open or a short write stops the whole test run with qFatal rather than failing
        // a single test.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    void exec(const QString& sql)
    {
        QSqlQuery query(m_data->databases().orderDatabase());
        if (!query.exec(sql))
            qFatal("%s failed", qPrintable(sql));
    }

    int storedRows()
    {
        QSqlQuery query(m_data->databases().orderDatabase());
        query.exec(QStringLiteral("SELECT count(*) FROM 淘宝订单"));
        // Returns -1 when the query yields no row, a value no real count can equal.
        return query.next() ? query.value(0).toInt() : -1;
    }

    // The values of `columns` for every row, in insertion order.
    QList<QStringList> storedValues(const QStringList& columns)
    {
        QSqlQuery query(m_data->databases().orderDatabase());
        // Column names are joined into the SQL unquoted; ORDER BY rowid gives the insertion order.
        query.exec(QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM 淘宝订单 ORDER BY rowid"));
        QList<QStringList> rows;
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < columns.size(); ++i)
                row.append(query.value(i).toString());
            rows.append(row);
        }
        return rows;
    }

private:
    QTemporaryDir m_dir;
    AppDir m_appDir;
    // Held by pointer so the DataModule is built only after the folder has been seeded.
    std::unique_ptr<DataModule> m_data;
};

} // namespace zorvex::test
