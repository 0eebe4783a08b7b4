/*
 * Opens and owns the program's named QSqlDatabase connections. Every local file goes through
 * openSqliteFile: the file must exist, it opens in URI read-write mode with a busy timeout,
 * zorvex_fold is registered and a probe query runs. The column type upgrade then runs when the
 * file can be written. Server mode swaps in the server connection and the Postgres dialect while
 * m_localOrder keeps the local order connection. Connection names carry a per-instance prefix, and
 * removeConnection releases a name before each reopen and in the destructor.
 */
#include "storage/databases.h"

#include "common/error.h"
#include "storage/column_type_upgrade.h"
#include "storage/letter_fold.h"
#include "storage/number_counter.h"
#include "storage/postgres_dialect.h"
#include "storage/server_connection.h"
#include "storage/sqlite_dialect.h"
#include "storage/sqlite_native.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace zorvex {

namespace {

// Shared by all instances; each Databases takes the next value for its prefix, so two instances in
// one process never use the same Qt connection name.
QAtomicInt connectionSerial;

void removeConnection(QSqlDatabase& db)
{
    if (!db.isValid())
        return;
    const QString name = db.connectionName();
    // This object's handle is dropped before removeDatabase so that this copy no longer counts as
    // a user of the connection.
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
    // QSQLITE_OPEN_URI lets the database name be a file: URI carrying options, and the busy
    // timeout makes a locked file wait up to 5000 ms before failing.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    // mode=rw: open the existing file only, never create an empty one in its place.
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    QString failure;
    if (!db.open()) {
        failure = db.lastError().text();
    } else if (!LetterFold::registerSqliteFunction(SqliteNative::handle(db))) {
        failure = QStringLiteral("zorvex_fold");
    } else {
        // Opening alone does not read the file; counting sqlite_master does, so a file that is not
        // a database fails here.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            failure = probe.lastError().text();
    }
    if (!failure.isEmpty()) {
        // The failed connection is removed so that the same name can be added again on the next
        // attempt.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw Error(QStringLiteral("不能打开数据库文件 %1：%2").arg(path, failure));
    }
    return db;
}

QSqlDatabase Databases::openLocalFile(const QString& connectionName, const QString& path)
{
    QSqlDatabase db = openSqliteFile(connectionName, path);
    // A file made by an earlier build gets its column types mended the first time it can be
    // written; a read-only file is read as it stands.
    const QFileInfo file(path);
    // Both the connection and the file's folder must be writable, since SQLite writes its journal
    // beside the file.
    if (!SqliteNative::isReadOnly(db) && QFileInfo(file.absolutePath()).isWritable()) {
        try {
            ColumnTypeUpgrade::run(db);
        } catch (const Error& e) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            throw Error(QStringLiteral("不能升级数据库文件 %1：%2").arg(path, e.message()));
        }
    }
    return db;
}

void Databases::openOrderDatabase()
{
    // The old connection is released first because the new one is added under the same name.
    removeConnection(m_order);
    m_order = openLocalFile(m_prefix + QStringLiteral("order"), m_appDir.path(OrderDbPath));
}

void Databases::openOwnData()
{
    removeConnection(m_ownData);
    m_ownData = openLocalFile(m_prefix + QStringLiteral("own"), m_appDir.path(OwnDataDbPath));
}

void Databases::openPrintLog()
{
    removeConnection(m_printLog);
    m_printLog = openLocalFile(m_prefix + QStringLiteral("log"), m_appDir.path(PrintLogDbPath));
}

void Databases::connectOrderServer(const QString& connectionString)
{
    // The server is connected before anything changes, so a throw here leaves the order connection
    // and dialect as they were.
    QSqlDatabase server = openServerConnection(m_prefix + QStringLiteral("server"), connectionString);
    // Only the first switch saves the local order connection; a later switch removes the previous
    // server connection instead, and the saved local one stays.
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
    QStringList tables = m_orderDialect->listTables(m_order);
    // The server keeps the number counter beside the order tables; it is never listed as one.
    tables.removeAll(NumberCounter::TableName);
    return tables;
}

QString databaseLabel(const QSqlDatabase& db)
{
    if (db.driverName() == QLatin1String("QSQLITE")) {
        const QString name = db.databaseName();
        // The SQLite names set above are file: URIs ending in ?mode=rw; toLocalFile turns them
        // back into a plain path without the query.
        const QString path = name.startsWith(QLatin1String("file:")) ? QUrl(name).toLocalFile() : name;
        return QStringLiteral("数据库文件 %1 ").arg(QDir::toNativeSeparators(path));
    }
    // An empty host is shown as PGHOST, or as localhost when that variable is unset.
    const QString host = db.hostName().isEmpty() ? qEnvironmentVariable("PGHOST", QStringLiteral("localhost")) : db.hostName();
    // A connection string without a database name leaves it to libpq's environment.
    const QString name = db.databaseName().isEmpty() ? qEnvironmentVariable("PGDATABASE") : db.databaseName();
    if (name.isEmpty())
        return QStringLiteral("服务器 %1 ").arg(host);
    return QStringLiteral("服务器 %1 上的数据库 %2 ").arg(host, name);
}

void requireTable(const QSqlDatabase& db, const Dialect& dialect, const QString& table, const QString& fileLabel)
{
    const QStringList tables = dialect.listTables(db);
    // The table name must match an entry of the dialect's list exactly, case included.
    if (!tables.contains(table))
        throw Error(QStringLiteral("数据库 %1 中没有表 %2。").arg(fileLabel, table));
}

} // namespace zorvex
