#include "storage/shop_access.h"

#include "common/error.h"
#include "storage/data_module.h"
#include "storage/server_mode.h"

namespace zorvex {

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

void ShopAccess::open(Parts parts)
{
    if (parts.testFlag(OrderTables)) {
        const bool local = openOrderDatabase();
        if (!connectServer() && !local)
            throw Error(MissingOrderDatabase);
    }
    if (parts.testFlag(OwnData))
        connectOwnData();
    if (parts.testFlag(PrintLog))
        connectPrintLog();
}

void ShopAccess::openOrdersLike(bool serverMode)
{
    if (serverMode) {
        if (!connectServer())
            throw Error(QStringLiteral("服务器模式已经关闭（sqlon.dat 已改变），请重新启动程序。"));
    } else if (!openOrderDatabase()) {
        throw Error(MissingOrderDatabase);
    }
}

QString ShopAccess::openOrderTable(const QString& table)
{
    const QString name = table.isEmpty() ? m_data.orderTables().value(0) : table;
    if (!m_data.orderTables().contains(name))
        throw Error(name.isEmpty() ? QStringLiteral("没有订单表。") : QStringLiteral("订单表“%1”不存在。").arg(name));
    m_data.openOrderTable(name);
    return name;
}

} // namespace zorvex
