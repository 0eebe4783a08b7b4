#pragma once

#include "common/app_dir.h"
#include "storage/dialect.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zorvex {

// The program's database connections: the order database (or, in server mode, the server),
// the own-data database (senders, postal codes, the number counter) and the print-log database.
// Files are opened only when they exist; a missing or damaged file is an Error naming it.
class Databases {
public:
    static inline const QString OrderDbPath = QStringLiteral("data/客户数据总库.db");
    static inline const QString OwnDataDbPath = QStringLiteral("data/用户自身数据.db");
    static inline const QString PrintLogDbPath = QStringLiteral("data/打印记录数据库.db");

    explicit Databases(AppDir appDir);
    ~Databases();
    Databases(const Databases&) = delete;
    Databases& operator=(const Databases&) = delete;

    const AppDir& appDir() const { return m_appDir; }

    // Each throws Error naming the file when it is missing, unreadable or not a database.
    void openOrderDatabase();
    void openOwnData();
    void openPrintLog();

    bool hasOrderDatabase() const { return m_order.isOpen(); }
    QSqlDatabase orderDatabase() const { return m_order; }
    QSqlDatabase ownData() const { return m_ownData; }
    QSqlDatabase printLog() const { return m_printLog; }
    const Dialect& orderDialect() const { return *m_orderDialect; }
    const Dialect& localDialect() const;

    // Server mode: connects the server named by `connectionString` and makes it the source of
    // order tables. On failure (Error) the local order database stays the source.
    void connectOrderServer(const QString& connectionString);
    bool isServerMode() const { return m_serverMode; }

    QStringList orderTables() const;

    // Opens an existing SQLite file read-write without ever creating it, and checks that it
    // is a database. Throws Error naming the file.
    static QSqlDatabase openSqliteFile(const QString& connectionName, const QString& path);

private:
    // openSqliteFile, then the once-only upgrade of an earlier build's column types.
    static QSqlDatabase openLocalFile(const QString& connectionName, const QString& path);

    AppDir m_appDir;
    QString m_prefix;
    QSqlDatabase m_order;
    QSqlDatabase m_ownData;
    QSqlDatabase m_printLog;
    QSqlDatabase m_localOrder; // kept open while the server serves the order tables
    const Dialect* m_orderDialect;
    bool m_serverMode = false;
};

// How a message names the database behind `db`: "数据库文件 <path> " for a SQLite file, the
// server and its database otherwise.
QString databaseLabel(const QSqlDatabase& db);

// The table must exist in `db`; throws Error naming the table and `fileLabel` otherwise.
void requireTable(const QSqlDatabase& db, const Dialect& dialect, const QString& table, const QString& fileLabel);

} // namespace zorvex
