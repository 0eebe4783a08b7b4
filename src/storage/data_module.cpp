/*
 * Owns the Databases connections and the four page datasets. Each dataset is pointed at its
 * connection and dialect before it opens, and its record count is recorded for the page's "n/m"
 * text. The orders dataset also carries the 商函编号 flow. issueShangHanNumber stores the number
 * handed out, the next insert clears it, and a dropped insert returns it through
 * giveBackShangHanNumber. counter() serves the own-data counter, or in server mode a lazily made
 * server counter.
 */
#include "storage/data_module.h"

#include "common/error.h"
#include "common/gbk_text_file.h"
#include "storage/order_table_rules.h"
#include "storage/order_tables.h"
#include "storage/postgres_dialect.h"
#include "storage/server_connection.h"

#include <QFileInfo>
#include <utility>

namespace zorvex {

DataModule::DataModule(AppDir appDir, QObject* parent)
    : QObject(parent), m_databases(std::move(appDir))
{
    OrderTableRules::attach(m_orders);
    // A number belongs to the one order it was issued for; any other insert forgets it.
    m_orders.addAfterInsertHook([this](Dataset&) { m_numberOfAdded.clear(); });
    // Runs when an unsaved insert ends in cancel(), close() or a reopen. Those are the only points
    // where the issued number can still go back.
    m_orders.addInsertDroppedHook([this](Dataset&) { giveBackShangHanNumber(); });
}

DataModule::~DataModule() = default;

bool DataModule::connectOrderDatabase()
{
    const QString path = appDir().path(Databases::OrderDbPath);
    // A missing file returns false before any connection is touched.
    if (!QFileInfo::exists(path))
        return false;
    m_databases.openOrderDatabase();
    m_orderDatabaseName = path;
    // setConnection closes m_orders, so no order table is open until openOrderTable is called
    // again.
    m_orders.setConnection(m_databases.orderDatabase(), m_databases.orderDialect());
    refreshOrderTables();
    // Nothing reads this file; it records which database was last opened. A folder that cannot
    // be written still opens: reading never waits on this record.
    try {
        GbkText::writeValue(appDir().path(QStringLiteral("set/MoRen_dataName")), path);
    } catch (const Error&) {
    }
    return true;
}

void DataModule::refreshOrderTables()
{
    m_orderTables = m_databases.orderTables();
    Q_EMIT orderTablesChanged();
}

void DataModule::openOrderTable(const QString& table)
{
    if (table == NumberCounter::TableName)
        throw Error(NumberCounter::NotAnOrderTable);
    zorvex::openOrderTable(m_orders, table);
    // The name is set only after the open succeeded, so a throw keeps the previous name, which
    // reopenOrders relies on.
    m_currentTableName = table;
    retakeCount(m_orders);
}

void DataModule::reopenOrders()
{
    if (!m_currentTableName.isEmpty()) {
        openOrderTable(m_currentTableName);
    } else {
        m_orders.open();
        retakeCount(m_orders);
    }
}

void DataModule::useOrderServer(const QString& connectionString)
{
    // Connecting comes first; a throw here leaves m_orders, its connection and its table name
    // untouched.
    m_databases.connectOrderServer(connectionString);
    const QStringList tables = m_databases.orderTables();
    m_orders.close();
    m_orders.setConnection(m_databases.orderDatabase(), m_databases.orderDialect());
    m_currentTableName.clear();
    // The server counter belongs to the previous server connection; counter() makes a new one on
    // its next call.
    m_serverCounter.reset();
    m_orderTables = tables;
    Q_EMIT orderTablesChanged();
}

void DataModule::connectOwnData()
{
    m_databases.openOwnData();
    m_counter = std::make_unique<NumberCounter>(m_databases.ownData());
}

void DataModule::connectPrintLog()
{
    m_databases.openPrintLog();
}

void DataModule::openStandard(Dataset& dataset, const QString& table)
{
    dataset.open(Statement(table, QStringLiteral("select * from ") + table));
    retakeCount(dataset);
}

void DataModule::openSenders()
{
    m_senders.setConnection(m_databases.ownData(), m_databases.localDialect());
    openStandard(m_senders, QStringLiteral("用户基本资料"));
}

void DataModule::openPostal()
{
    m_postal.setConnection(m_databases.ownData(), m_databases.localDialect());
    openStandard(m_postal, QStringLiteral("邮政编码"));
}

void DataModule::openPrintLog()
{
    m_printLog.setConnection(m_databases.printLog(), m_databases.localDialect());
    openStandard(m_printLog, QStringLiteral("打印记录"));
}

NumberCounter& DataModule::counter()
{
    if (isServerMode()) {
        if (!m_serverCounter) {
            // The server counter is seeded from the local counter's current number, or 0 when own
            // data was never connected.
            const auto open = [this] {
                return NumberCounter::onServer(m_databases.orderDatabase(), m_counter ? m_counter->current() : 0);
            };
            try {
                m_serverCounter = std::make_unique<NumberCounter>(open());
            } catch (const ConnectionLost&) {
                throw;
            } catch (const Error&) {
                // A session lost since the last action is found here first: connect again once.
                if (!reconnectIfLost(m_databases.orderDatabase(), m_databases.orderDialect()))
                    throw;
                m_serverCounter = std::make_unique<NumberCounter>(open());
            }
        }
        return *m_serverCounter;
    }
    if (!m_counter)
        throw Error(QStringLiteral("用户自身数据库没有连接。"));
    return *m_counter;
}

void DataModule::issueShangHanNumber()
{
    // In server mode counter() may first create the server counter. If that throws, nothing is
    // stored.
    m_numberOfAdded = OrderTableRules::issueShangHanNumber(m_orders, counter());
}

void DataModule::giveBackShangHanNumber()
{
    // exchange clears the stored number first, so it is given back at most once, even when
    // giveBack throws.
    const QString issued = std::exchange(m_numberOfAdded, QString());
    // Only the number the order still holds goes back; one typed over by hand stays used.
    if (issued.isEmpty() || m_orders.value(QStringLiteral("商函编号")).toString() != issued)
        return;
    try {
        counter().giveBack(issued.toLongLong());
    } catch (const Error&) {
        // The number is skipped, as if the order had been saved and deleted.
    }
}

void DataModule::readCounter()
{
    m_lastIssued = counter().current();
}

void DataModule::retakeCount(Dataset& dataset)
{
    // Stored counts change only here, not as rows are added or deleted, so they stay snapshots
    // until the next retake.
    const int count = dataset.recordCount();
    if (&dataset == &m_orders)
        m_sxrRecCount = count;
    else if (&dataset == &m_senders)
        m_fxrRecCount = count;
    else if (&dataset == &m_printLog)
        m_printJiLuRecCount = count;
    else if (&dataset == &m_postal)
        m_postRecCount = count;
    Q_EMIT storedCountChanged(&dataset);
}

int DataModule::storedCount(const Dataset& dataset) const
{
    if (&dataset == &m_orders)
        return m_sxrRecCount;
    if (&dataset == &m_senders)
        return m_fxrRecCount;
    if (&dataset == &m_printLog)
        return m_printJiLuRecCount;
    if (&dataset == &m_postal)
        return m_postRecCount;
    // A dataset other than the four pages has no stored count, so its live recordCount is used.
    return dataset.recordCount();
}

QString DataModule::countText(const Dataset& dataset) const
{
    // A closed dataset gives empty text rather than "0/0".
    if (!dataset.isOpen())
        return {};
    return QString::number(dataset.recordNumber()) + u'/' + QString::number(storedCount(dataset));
}

} // namespace zorvex
