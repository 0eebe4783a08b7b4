#pragma once

#include "storage/address_lookup_settings.h"
#include "storage/dialect.h"
#include "storage/statement.h"

#include <QFlags>
#include <QString>
#include <optional>

namespace zorvex {

class DataModule;
class OpenedShop;

// What a task needs of the shop's data. The parts open in the order listed; a part that needs
// another (a table needs its database) opens that one too.
struct ShopTask {
    enum Part {
        OrderTables = 0x1,   // the local order database, then the server when sqlon.dat says so
        OrderTable = 0x2,    // `orderTable`, or the first order table when it is empty
        OwnData = 0x4,       // senders, postal codes and the number counter
        Senders = 0x8,       // the senders table, on `senderKey` when one is given
        PostalTable = 0x10,  // the postal-code page's table
        PrintLog = 0x20,     // the print-log database
        PrintLogTable = 0x40, // the print-log page's table
        AddressLookup = 0x80, // the address lookup settings, which binding uses
    };
    Q_DECLARE_FLAGS(Parts, Part)

    ShopTask() = default;
    ShopTask(Parts parts, QString orderTable = {}) : parts(parts), orderTable(std::move(orderTable)) {}

    Parts parts;
    QString orderTable;
    // A worker's task repeats what the window has open: the same order source whatever sqlon.dat
    // says by now, the rows of the window's statement, its sender record and lookup settings.
    std::optional<bool> serverMode;
    std::optional<Statement> orderStatement;
    std::optional<RowKey> senderKey;
    std::optional<AddressLookupSettings> addressLookup;

    // The task of a worker thread doing `parts` on what `window` shows.
    static ShopTask like(const DataModule& window, Parts parts);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ShopTask::Parts)

// The one way into the shop's data, for the window's start-up, every subcommand and every
// worker thread: it opens the order tables (the local order database, then the server when
// sqlon.dat switches server mode on), the own data (senders, postal codes, the number counter),
// the print log and the address lookup settings of the working folder. Failures throw Error
// with the message the user sees; a server's password is never part of one.
class ShopAccess {
public:
    using Part = ShopTask::Part;
    using Parts = ShopTask::Parts;
    static constexpr Part OrderTables = ShopTask::OrderTables;
    static constexpr Part OrderTable = ShopTask::OrderTable;
    static constexpr Part OwnData = ShopTask::OwnData;
    static constexpr Part Senders = ShopTask::Senders;
    static constexpr Part PostalTable = ShopTask::PostalTable;
    static constexpr Part PrintLog = ShopTask::PrintLog;
    static constexpr Part PrintLogTable = ShopTask::PrintLogTable;
    static constexpr Part AddressLookup = ShopTask::AddressLookup;

    static inline const QString MissingOrderDatabase = QStringLiteral("默认数据库文件不存在！");

    explicit ShopAccess(DataModule& data) : m_data(data) {}

    // A task's own data, on connections of its own names, opened in full or not at all (the
    // first failure throws): a subcommand's and a worker thread's way.
    static OpenedShop open(const AppDir& appDir, const ShopTask& task);
    // The same into this DataModule.
    void open(const ShopTask& task);

    // The window's start-up runs the steps one by one, reporting each failure and going on.
    // The local order database; false when its file is missing.
    bool openOrderDatabase();
    // The order server named by sql.dat when server mode is switched on; false when it is off.
    bool connectServer();
    void connectOwnData();
    void connectPrintLog();
    void openSenders();
    void openPostalTable();
    void openPrintLogTable();
    void readCounter();
    void loadAddressLookup();
    // Opens `table`, or the first order table when it is empty; returns the table's name.
    QString openOrderTable(const QString& table);

private:
    void openOrderSource(std::optional<bool> serverMode);

    DataModule& m_data;
};

} // namespace zorvex
