/*
 * Builds the working folders that page tests run against: a seeded folder with orders in its
 * SQLite file or in a server schema, plus fixed sender, postal-code and print-log rows, all opened
 * through a DataModule. buildPrototype fills OrderRows orders once for an engine; a later
 * PagesFolder with the same engine and row count copies those orders instead of filling them
 * again, and dropPrototype releases them. The exec and query helpers send work to the server when
 * m_server exists and to the folder's own file otherwise.
 */
#include "pages_fixture.h"

#include "storage/working_folder.h"

#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <functional>
#include <QSqlQuery>

namespace zorvex::test {

namespace {

// Runs the statements in order on one query; the first failure ends the process, naming the SQL
// and the driver's error.
void run(const QSqlDatabase& db, const QStringList& statements)
{
    QSqlQuery query(db);
    for (const QString& sql : statements) {
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    }
}

} // namespace

namespace {

// The orders every folder of a test class starts with, built once: a copy of the order
// database file, or a table in a schema of its own on the server.
struct Prototype {
    Engine engine;
    // Set only for SQLite; it holds the kept copy of the order file.
    std::unique_ptr<QTemporaryDir> dir;
    // Set only for server engines; it owns the schema the prototype table was filled in.
    std::unique_ptr<EngineDatabase> server;
    QString file() const { return dir->filePath(QStringLiteral("orders.db")); }
};
// Shared by every PagesFolder in the process; it stays null until buildPrototype runs, and again
// after dropPrototype.
std::unique_ptr<Prototype> prototype;

// Both branches insert the same rows. For i = 4 the row is '客户4', '地址4', province '浙江' (4 % 3 =
// 1), amount 4 and number '0000004'. For SQLite the table must already exist; for a server engine
// it is created first.
void fillOrders(Engine engine, const std::function<void(const QStringList&)>& exec, int orderRows)
{
    if (engine == Engine::Sqlite) {
        exec({QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO 淘宝订单 (联系人, 地址, 省市, 金额小写, 商函编号, 收) "
            "SELECT '客户' || i, '地址' || (i % 977), CASE i % 3 WHEN 0 THEN '江苏' WHEN 1 THEN '浙江' ELSE '上海' END, "
            "i, printf('%07d', i), '收' FROM n").arg(orderRows)});
    } else {
        // The default order table, as a shop would make it on the server: no ID, no primary key.
        exec({EngineDatabase::createTableSql(engine, WorkingFolder::DefaultOrderTable, WorkingFolder::defaultNewTableLines()),
              QStringLiteral(
            "INSERT INTO 淘宝订单 (联系人, 地址, 省市, 金额小写, 商函编号, 收) "
            "SELECT '客户' || i, '地址' || (i % 977), CASE i % 3 WHEN 0 THEN '江苏' WHEN 1 THEN '浙江' ELSE '上海' END, "
            "i, lpad(i::text, 7, '0'), '收' FROM generate_series(1, %1) i").arg(orderRows)});
    }
}

} // namespace

void PagesFolder::buildPrototype(Engine engine)
{
    auto built = std::make_unique<Prototype>();
    built->engine = engine;
    if (engine == Engine::Sqlite) {
        built->dir = std::make_unique<QTemporaryDir>();
        SeededFolder folder;
        // The seeded folder lives only within this block, so its order file is copied out before
        // it is destroyed.
        fillOrders(engine, [&](const QStringList& statements) { folder.exec(statements); }, OrderRows);
        if (!QFile::copy(folder.appDir().path(Databases::OrderDbPath), built->file()))
            qFatal("cannot keep the prototype order database");
    } else {
        built->server = std::make_unique<EngineDatabase>(engine);
        fillOrders(engine, [&](const QStringList& statements) { built->server->exec(statements); }, OrderRows);
    }
    prototype = std::move(built);
}

void PagesFolder::dropPrototype()
{
    prototype.reset();
}

PagesFolder::PagesFolder(Engine engine, int orderRows)
    : m_engine(engine)
{
    // The prototype is reused only for the same engine and the default row count; anything else is
    // filled afresh with orderRows rows.
    const bool copy = prototype && prototype->engine == engine && orderRows == OrderRows;
    m_folder = std::make_unique<SeededFolder>(copy && engine == Engine::Sqlite ? prototype->file() : QString());
    if (engine == Engine::Sqlite) {
        if (!copy)
            fillOrders(engine, [this](const QStringList& statements) { m_folder->exec(statements); }, orderRows);
    } else {
        m_server = std::make_unique<EngineDatabase>(Engine::Postgres);
        if (copy) {
            // The prototype's table is named with its schema, then copied with its definition
            // (LIKE … INCLUDING ALL) and its rows into this folder's schema.
            const QString from = prototype->server->schema() + QStringLiteral(".淘宝订单");
            m_server->exec({QStringLiteral("CREATE TABLE 淘宝订单 (LIKE %1 INCLUDING ALL)").arg(from),
                            QStringLiteral("INSERT INTO 淘宝订单 SELECT * FROM %1").arg(from)});
        } else {
            fillOrders(engine, [this](const QStringList& statements) { m_server->exec(statements); }, orderRows);
        }
    }
    // Senders, postal codes and the print log always stay in the folder's own databases, even when
    // orders are on the server.
    execOwnData({"INSERT INTO 用户基本资料 (寄件人, 单位) VALUES ('甲', '一店')",
                 "INSERT INTO 用户基本资料 (寄件人, 单位) VALUES ('乙', '二店')",
                 "INSERT INTO 邮政编码 VALUES ('100020', '北京市', '朝阳区')",
                 "INSERT INTO 邮政编码 VALUES ('200120', '上海市', '浦东新区')",
                 "INSERT INTO 邮政编码 VALUES ('210000', '江苏省', '南京市')"});
    execPrintLog({"INSERT INTO 打印记录 (打印日期, 收件人) VALUES ('2024-03-01', '张')",
                  "INSERT INTO 打印记录 (打印日期, 收件人) VALUES ('2024-03-02', '王')",
                  "INSERT INTO 打印记录 (打印日期, 收件人) VALUES ('2024-03-03', '李')"});
    // The DataModule opens only after every row is written; the switch to the order server comes
    // after the folder's connections and before the tables open.
    m_data = std::make_unique<DataModule>(m_folder->appDir());
    m_data->connectOrderDatabase();
    m_data->connectOwnData();
    m_data->connectPrintLog();
    if (m_server)
        m_data->useOrderServer(m_server->connectionString());
    m_data->openOrderTable(QStringLiteral("淘宝订单"));
    m_data->openSenders();
    m_data->openPrintLog();
    m_data->openPostal();
}

PagesFolder::~PagesFolder()
{
    // The data module is released before the server and the folder whose connections it uses.
    m_data.reset();
    m_server.reset();
    m_folder.reset();
}

QSqlDatabase PagesFolder::orderDatabase()
{
    return m_server ? m_server->db() : m_folder->databases().orderDatabase();
}

const Dialect& PagesFolder::orderDialect()
{
    return m_server ? m_server->dialect() : m_folder->databases().orderDialect();
}

void PagesFolder::execOrders(const QStringList& statements)
{
    run(orderDatabase(), statements);
}

void PagesFolder::execOwnData(const QStringList& statements)
{
    run(m_folder->databases().ownData(), statements);
}

void PagesFolder::execPrintLog(const QStringList& statements)
{
    run(m_folder->databases().printLog(), statements);
}

int PagesFolder::countRows(const QString& table)
{
    QSqlQuery query(orderDatabase());
    // The table name is quoted by the dialect of whichever order database is in use.
    if (!query.exec(QStringLiteral("SELECT count(*) FROM ") + orderDialect().quoteIdentifier(table)) || !query.next())
        qFatal("count %s: %s", qPrintable(table), qPrintable(query.lastError().text()));
    return query.value(0).toInt();
}

bool PagesFolder::isStored(const QString& table, RowKey key)
{
    return test::isStored(orderDatabase(), orderDialect(), table, key);
}

QString PagesFolder::storedText(const QString& table, RowKey key, const QString& field)
{
    return test::storedText(orderDatabase(), orderDialect(), table, key, field);
}

QString PagesFolder::serverConnectionString() const
{
    return m_server ? m_server->connectionString() : QString();
}

QString PagesFolder::orderSelectText(const QString& table) const
{
    return m_engine == Engine::Sqlite ? QStringLiteral("select top 1600000 *  from ") + table
                                      : QStringLiteral("select  *  from ") + table;
}

} // namespace zorvex::test
