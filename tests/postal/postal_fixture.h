/*
 * Sets up a seeded working folder inside a temporary directory and opens it as the window does:
 * first the order database and the default order table, then own data and the postal page. All of
 * this happens in the constructor, so a test gets ready data from one declaration, and the
 * temporary directory with everything in it goes away with the fixture. The helpers run raw SQL on
 * the order or own-data database and stop the run on any SQL error. They read results back as
 * '|'-joined strings in rowid order, for plain comparison against expected lists.
 */
#pragma once

#include "postal/postal_import.h"
#include "storage/data_module.h"
#include "storage/working_folder.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace zorvex::test {

// A seeded working folder opened as the window opens it (order table, own data, postal page),
// with a folder beside it for CSV files.
class PostalFixture {
public:
    // m_dir must stay declared before m_appDir, because this initializer reads m_dir's path.
    PostalFixture() : m_appDir(m_dir.filePath(QStringLiteral("home")))
    {
        QDir().mkpath(m_appDir.root());
        // Seeding comes before DataModule opens anything, since the connections below expect the
        // seeded files.
        WorkingFolder(m_appDir).seed();
        m_data = std::make_unique<DataModule>(m_appDir);
        m_data->connectOrderDatabase();
        m_data->openOrderTable(WorkingFolder::DefaultOrderTable);
        m_data->connectOwnData();
        m_data->openPostal();
    }

    static QString sharedCsv() { return postalTableCsv(); }

    const AppDir& appDir() const { return m_appDir; }
    DataModule& data() { return *m_data; }

    // The shared national table, imported into an empty table.
    void importShared()
    {
        if (!QFile::exists(sharedCsv()))
            QFAIL(qPrintable(QStringLiteral("missing shared data: ") + sharedCsv()));
        // A missing CSV has already failed the test above, so nothing is imported from an absent
        // file.
        PostalImport(*m_data).run(sharedCsv(), false);
    }

    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // A short write counts as a failure too, and qFatal ends the whole test run, not just the
        // current test.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    void execOrders(const QString& sql) { exec(m_data->databases().orderDatabase(), sql); }
    void execOwn(const QString& sql) { exec(m_data->databases().ownData(), sql); }

    // Every row of `sql`'s result, its columns joined with '|'.
    static QStringList rows(const QSqlDatabase& db, const QString& sql)
    {
        QSqlQuery query(db);
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        QStringList out;
        while (query.next()) {
            QStringList row;
            // Each column is turned into text, so NULL and empty look alike in the joined row.
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i).toString());
            out.append(row.join(u'|'));
        }
        return out;
    }
    QStringList orderRows(const QString& columns)
    {
        // rowid gives a fixed order, which the tests use to list rows in the order they inserted
        // them.
        return rows(m_data->databases().orderDatabase(),
                    QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM 淘宝订单 ORDER BY rowid"));
    }
    QStringList postalRows()
    {
        return rows(m_data->databases().ownData(), QStringLiteral("SELECT 邮政编码, 省市, 县市 FROM 邮政编码 ORDER BY rowid"));
    }

private:
    static void exec(const QSqlDatabase& db, const QString& sql)
    {
        QSqlQuery query(db);
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    }

    QTemporaryDir m_dir;
    AppDir m_appDir;
    std::unique_ptr<DataModule> m_data;
};

} // namespace zorvex::test
