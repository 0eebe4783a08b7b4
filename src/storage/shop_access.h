#pragma once

#include <QFlags>
#include <QString>

namespace zorvex {

class DataModule;

// Opens what a task needs of the shop's data, the same way for the window's start-up and for
// every subcommand: the order tables (the local order database, then the server when sqlon.dat
// switches server mode on), the own data (senders, postal codes, the number counter) and the
// print log. Failures throw Error with the message the user sees; a server's password is never
// part of one.
class ShopAccess {
public:
    enum Part { OrderTables = 0x1, OwnData = 0x2, PrintLog = 0x4 };
    Q_DECLARE_FLAGS(Parts, Part)

    static inline const QString MissingOrderDatabase = QStringLiteral("默认数据库文件不存在！");

    explicit ShopAccess(DataModule& data) : m_data(data) {}

    // The local order database; false when its file is missing.
    bool openOrderDatabase();
    // The order server named by sql.dat when server mode is switched on; false when it is off.
    bool connectServer();
    void connectOwnData();
    void connectPrintLog();

    // The command line's way: opens `parts` in the order above and stops at the first failure.
    // In server mode a missing local order database is no failure: the server has the orders.
    void open(Parts parts);
    // The order tables from the source another DataModule has open (the server when
    // `serverMode`, else the local file), on this one's own connections: a worker thread's way.
    void openOrdersLike(bool serverMode);
    // Opens `table`, or the first order table when it is empty; returns the table's name.
    QString openOrderTable(const QString& table);

private:
    DataModule& m_data;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ShopAccess::Parts)

} // namespace zorvex
