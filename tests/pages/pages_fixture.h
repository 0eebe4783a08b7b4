#pragma once

#include "engine_database.h"
#include "storage/data_module.h"
#include "storage/storage_fixture.h"

#include <memory>

namespace zorvex::test {

// A seeded working folder whose order table 淘宝订单 holds `orderRows` generated orders
// (联系人 "客户<i>", 省市 cycling 江苏/浙江/上海, 金额小写 = i, 商函编号 = i in 7 digits), two
// senders, three print-log rows and three postal codes, with a DataModule opened on all of it.
// On the PostgreSQL engine the order tables live on the server (server mode, a private schema)
// and everything else stays in the local files, as in a shop's server mode.
class PagesFolder {
public:
    static constexpr int OrderRows = 100000;

    explicit PagesFolder(Engine engine = Engine::Sqlite, int orderRows = OrderRows);
    ~PagesFolder();

    // Builds the OrderRows orders once for a whole test class (from initTestCase): every folder
    // made afterwards copies them (the file, or the server table) instead of generating them
    // again. dropPrototype() (from cleanupTestCase) lets them go.
    static void buildPrototype(Engine engine);
    static void dropPrototype();

    Engine engine() const { return m_engine; }
    SeededFolder& folder() { return *m_folder; }
    DataModule& data() { return *m_data; }
    const AppDir& appDir() const { return m_folder->appDir(); }
    // The database holding the order tables (the server on PostgreSQL) and its dialect.
    QSqlDatabase orderDatabase();
    const Dialect& orderDialect();
    // Runs statements on the order, own-data or print-log database.
    void execOrders(const QStringList& statements);
    void execOwnData(const QStringList& statements);
    void execPrintLog(const QStringList& statements);
    // Rows of `table` in the order database, counted afresh.
    int countRows(const QString& table);
    // Whether the order table holds a row with this key.
    bool isStored(const QString& table, RowKey key);
    QString storedText(const QString& table, RowKey key, const QString& field);
    // The sql.dat line reaching this folder's server tables; empty on SQLite.
    QString serverConnectionString() const;
    // The first line an order table opens with on this engine.
    QString orderSelectText(const QString& table) const;

private:
    Engine m_engine;
    std::unique_ptr<SeededFolder> m_folder;
    std::unique_ptr<EngineDatabase> m_server;
    std::unique_ptr<DataModule> m_data;
};

// The values of `field` in every row the dataset shows, trimmed and sorted: what a page lists.
inline QStringList shownValues(const Dataset& dataset, const QString& field = QStringLiteral("联系人"))
{
    QStringList out;
    const int index = dataset.fieldIndex(field);
    for (int row = 0; row < dataset.recordCount(); ++row)
        out.append(dataset.rowValues(row).at(index).toString().trimmed());
    out.sort();
    return out;
}

} // namespace zorvex::test
