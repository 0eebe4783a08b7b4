#include "storage/databases.h"

#include "common/error.h"
#include "storage/postgres_dialect.h"
#include "storage/server_connection.h"
#include "storage/sqlite_dialect.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace zorvex {

namespace {

QAtomicInt connectionSerial;

void removeConnection(QSqlDatabase& db)
{
    if (!db.isValid())
        return;
    const QString name = db.connectionName();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

} // namespace

Databases::Databases(AppDir appDir)
    : m_appDir(std::move(appDir)),
      m_prefix(QStringLiteral("zorvex-%1-").arg(connectionSerial.fetchAndAddRelaxed(1))),
      m_orderDialect(&SqliteDialect::instance())
{
}

Databases::~Databases()
{
    removeConnection(m_order);
    removeConnection(m_localOrder);
    removeConnection(m_ownData);
    removeConnection(m_printLog);
}

const Dialect& Databases::localDialect() const
{
    return SqliteDialect::instance();
}

QSqlDatabase Databases::openSqliteFile(const QString& connectionName, const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("数据库文件 %1 不存在。").arg(path));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    // mode=rw: open the existing file only, never create an empty one in its place.
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    QString failure;
    if (!db.open()) {
        failure = db.lastError().text();
    } else {
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            failure = probe.lastError().text();
    }
    if (!failure.isEmpty()) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw Error(QStringLiteral("不能打开数据库文件 %1：%2").arg(path, failure));
    }
    return db;
}

void Databases::openOrderDatabase()
{
    removeConnection(m_order);
    m_order = openSqliteFile(m_prefix + QStringLiteral("order"), m_appDir.path(OrderDbPath));
}

void Databases::openOwnData()
{
    removeConnection(m_ownData);
    m_ownData = openSqliteFile(m_prefix + QStringLiteral("own"), m_appDir.path(OwnDataDbPath));
}

void Databases::openPrintLog()
{
    removeConnection(m_printLog);
    m_printLog = openSqliteFile(m_prefix + QStringLiteral("log"), m_appDir.path(PrintLogDbPath));
}

void Databases::connectOrderServer(const QString& connectionString)
{
    QSqlDatabase server = openServerConnection(m_prefix + QStringLiteral("server"), connectionString);
    if (!m_serverMode)
        m_localOrder = m_order;
    else
        removeConnection(m_order);
    m_order = server;
    m_orderDialect = &PostgresDialect::instance();
    m_serverMode = true;
}

QStringList Databases::orderTables() const
{
    if (!m_order.isOpen())
        return {};
    return m_orderDialect->listTables(m_order);
}

void requireTable(const QSqlDatabase& db, const Dialect& dialect, const QString& table, const QString& fileLabel)
{
    const QStringList tables = dialect.listTables(db);
    if (!tables.contains(table))
        throw Error(QStringLiteral("数据库 %1 中没有表 %2。").arg(fileLabel, table));
}

} // namespace zorvex
