#pragma once

#include "common/app_dir.h"
#include "storage/address_lookup_settings.h"
#include "storage/databases.h"
#include "storage/dataset.h"
#include "storage/number_counter.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace zorvex {

// The page datasets and the operations that open them, over the program's databases:
// `accessTable` (the open order table), `fxr_Table` (senders), `PrintJiLu_Table` (print log),
// `post_data` (postal codes), with the stored count each page shows after its "/".
// Failures throw Error; a failed open leaves what was open before.
class DataModule : public QObject {
    Q_OBJECT
public:
    explicit DataModule(AppDir appDir, QObject* parent = nullptr);
    ~DataModule() override;

    const AppDir& appDir() const { return m_databases.appDir(); }
    Databases& databases() { return m_databases; }

    Dataset& orders() { return m_orders; }
    const Dataset& orders() const { return m_orders; }
    Dataset& senders() { return m_senders; }
    const Dataset& senders() const { return m_senders; }
    Dataset& printLog() { return m_printLog; }
    Dataset& postal() { return m_postal; }

    // Full path of the order database, empty while that file is missing.
    const QString& orderDatabaseName() const { return m_orderDatabaseName; }
    // Connects the order database and lists its tables; returns false when the file is missing.
    bool connectOrderDatabase();
    const QStringList& orderTables() const { return m_orderTables; }
    void refreshOrderTables();
    // Opens an order table; the stored count and current table name follow only on success.
    void openOrderTable(const QString& table);
    const QString& currentTableName() const { return m_currentTableName; }
    // Opens the current order table again (or the orders' statement when none is named), so
    // count, stored count and cursor match what another connection wrote.
    void reopenOrders();

    // Server mode: order tables come from the server named by `connectionString`. On failure
    // (Error, password never shown) the local order database stays as it was.
    void useOrderServer(const QString& connectionString);
    bool isServerMode() const { return m_databases.isServerMode(); }

    void connectOwnData();
    void connectPrintLog();
    void openSenders();
    void openPostal();
    void openPrintLog();

    NumberCounter& counter();
    qint64 lastIssuedNumber() const { return m_lastIssued; }
    // The add command's 商函编号 for the order being added. Should that order be dropped
    // unsaved, its number goes back to the counter when no number was taken since.
    void issueShangHanNumber();
    void readCounter();

    // Whether binding shows the postal code an order's address finds when the order has none,
    // and from which field; loaded from the working folder by ShopAccess, off until then.
    AddressLookupSettings& addressLookup() { return m_addressLookup; }
    const AddressLookupSettings& addressLookup() const { return m_addressLookup; }

    int sxrRecCount() const { return m_sxrRecCount; }
    int fxrRecCount() const { return m_fxrRecCount; }
    int printJiLuRecCount() const { return m_printJiLuRecCount; }
    int postRecCount() const { return m_postRecCount; }
    // Re-takes a page's stored count from its dataset (opening, sort, search, show-all).
    void retakeCount(Dataset& dataset);
    int storedCount(const Dataset& dataset) const;
    // "12/340": the record number and the page's stored count.
    QString countText(const Dataset& dataset) const;

Q_SIGNALS:
    void orderTablesChanged();
    void storedCountChanged(Dataset* dataset);

private:
    void openStandard(Dataset& dataset, const QString& table);
    void giveBackShangHanNumber();

    Databases m_databases;
    Dataset m_orders{QStringLiteral("accessTable")};
    Dataset m_senders{QStringLiteral("fxr_Table")};
    Dataset m_printLog{QStringLiteral("PrintJiLu_Table")};
    Dataset m_postal{QStringLiteral("post_data")};
    std::unique_ptr<NumberCounter> m_counter;
    std::unique_ptr<NumberCounter> m_serverCounter;
    QString m_orderDatabaseName;
    QStringList m_orderTables;
    QString m_currentTableName;
    qint64 m_lastIssued = 0;
    QString m_numberOfAdded; // the 商函编号 issued to the order being added, until it is left
    int m_sxrRecCount = 0;
    int m_fxrRecCount = 0;
    int m_printJiLuRecCount = 0;
    int m_postRecCount = 0;
    AddressLookupSettings m_addressLookup;
};

} // namespace zorvex
