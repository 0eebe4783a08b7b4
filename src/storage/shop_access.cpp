/*
 * Opens the shop's databases and tables for a task in a fixed order, and each part first opens
 * what it depends on. ShopTask::like copies what a window has open, so a worker's own DataModule
 * matches that window. ShopAccess::open then drives DataModule's connect and open calls. The
 * static form builds a fresh DataModule and hands it to an OpenedShop.
 */
#include "storage/shop_access.h"

#include "common/error.h"
#include "storage/data_module.h"
#include "storage/opened_shop.h"
#include "storage/server_mode.h"

namespace zorvex {

ShopTask ShopTask::like(const DataModule& window, Parts parts)
{
    ShopTask task;
    task.parts = parts;
    task.serverMode = window.isServerMode();
    task.orderTable = window.currentTableName();
    if (window.orders().isOpen())
        task.orderStatement = window.orders().statement();
    const Dataset& senders = window.senders();
    // A sender key is taken only when the table is open, has rows and sits on a row. Otherwise the
    // worker's senders stay wherever openSenders leaves them.
    if (senders.isOpen() && !senders.isEmpty() && senders.currentRow() >= 0)
        task.senderKey = senders.bookmark();
    task.addressLookup = window.addressLookup();
    return task;
}

OpenedShop ShopAccess::open(const AppDir& appDir, const ShopTask& task)
{
    // If open throws, the unique_ptr frees the half-opened module, so a partial shop is never
    // returned.
    auto data = std::make_unique<DataModule>(appDir);
    ShopAccess(*data).open(task);
    return OpenedShop(std::move(data));
}

void ShopAccess::open(const ShopTask& task)
{
    const Parts parts = task.parts;
    if (parts & (OrderTables | OrderTable))
        openOrderSource(task.serverMode);
    if (parts.testFlag(OrderTable)) {
        openOrderTable(task.orderTable);
        Dataset& orders = m_data.orders();
        // The window's statement is reopened only when its text differs from the one
        // openOrderTable just used, which spares a second query.
        if (task.orderStatement && orders.statement().text() != task.orderStatement->text())
            orders.open(*task.orderStatement);
    }
    if (parts & (OwnData | Senders | PostalTable))
        connectOwnData();
    if (parts.testFlag(Senders)) {
        openSenders();
        if (task.senderKey)
            m_data.senders().gotoBookmark(*task.senderKey);
    }
    if (parts.testFlag(PostalTable))
        openPostalTable();
    if (parts & (PrintLog | PrintLogTable))
        connectPrintLog();
    if (parts.testFlag(PrintLogTable))
        openPrintLogTable();
    if (parts.testFlag(AddressLookup)) {
        if (task.addressLookup)
            m_data.addressLookup() = *task.addressLookup;
        else
            loadAddressLookup();
    }
}

void ShopAccess::openOrderSource(std::optional<bool> serverMode)
{
    if (!serverMode) {
        // In server mode a missing local order database is no failure: the server has the orders.
        const bool local = openOrderDatabase();
        if (!connectServer() && !local)
            throw Error(MissingOrderDatabase);
    } else if (*serverMode) {
        // With the mode recorded as server, the server is required. With it recorded as local,
        // only the local file is tried.
        if (!connectServer())
            throw Error(QStringLiteral("服务器模式已经关闭（sqlon.dat 已改变），请重新启动程序。"));
    } else if (!openOrderDatabase()) {
        throw Error(MissingOrderDatabase);
    }
}

bool ShopAccess::openOrderDatabase()
{
    return m_data.connectOrderDatabase();
}

bool ShopAccess::connectServer()
{
    const std::optional<QString> connection = serverConnectionString(m_data.appDir());
    if (!connection)
        return false;
    m_data.useOrderServer(*connection);
    return true;
}

void ShopAccess::connectOwnData()
{
    m_data.connectOwnData();
}

void ShopAccess::connectPrintLog()
{
    m_data.connectPrintLog();
}

void ShopAccess::openSenders()
{
    m_data.openSenders();
}

void ShopAccess::openPostalTable()
{
    m_data.openPostal();
}

void ShopAccess::openPrintLogTable()
{
    m_data.openPrintLog();
}

void ShopAccess::readCounter()
{
    m_data.readCounter();
}

void ShopAccess::loadAddressLookup()
{
    m_data.addressLookup() = AddressLookupSettings::load(m_data.appDir());
}

QString ShopAccess::openOrderTable(const QString& table)
{
    // value(0) on an empty list gives an empty name, which then fails the check with the
    // no-order-table message.
    const QString name = table.isEmpty() ? m_data.orderTables().value(0) : table;
    if (!m_data.orderTables().contains(name))
        throw Error(name.isEmpty() ? QStringLiteral("没有订单表。") : QStringLiteral("订单表“%1”不存在。").arg(name));
    m_data.openOrderTable(name);
    return name;
}

} // namespace zorvex
