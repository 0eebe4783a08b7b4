#pragma once

#include "storage/address_lookup_settings.h"
#include "postal/postal_table.h"

#include <QString>
#include <functional>
#include <optional>

namespace zorvex {

class DataModule;
class Dataset;

// The postal-code commands on the order table: province and county from a code, codes from
// province and county or from the address, for the current order or for all of them.
// The commands over all orders run in one transaction on the order table: a failure or a
// cancel rolls every record back, and the orders dataset is opened again afterwards on its
// statement with the cursor on the record it had. Failures throw Error.
class OrderPostalFill {
public:
    static inline const QString UnknownPostField = QStringLiteral("收信人数据邮政编码未知！");
    static inline const QString NoCityFields = QStringLiteral("当前收信人数据库无省市或县市字段！");
    // "完成处理:  " + n + " 条记录", shown in the status bar while a command runs.
    static QString progressText(int done);
    static constexpr int ProgressEvery = 100;

    // Called every ProgressEvery records and after the last with the records done and the
    // records in all; returning false cancels (nothing is kept).
    using Progress = std::function<bool(int done, int total)>;
    struct Outcome {
        int processed = 0; // records gone through
        int changed = 0;   // records written (a record already holding the values is not)
        bool cancelled = false;
    };

    OrderPostalFill(DataModule& data, const AddressLookupSettings& settings);

    PostalTable postalTable() const;

    // While a code is typed: the first row whose code starts with `prefix` gives the current
    // order its 省市 and 县市 (saved at once). An empty prefix changes nothing. Returns whether
    // the record was written.
    bool fillCityFromCode(const QString& prefix);
    // "根据邮政编码划分省市": for every order with a code, the longest of its prefixes of 1 to 4
    // characters that finds a row gives 省市 and 县市. Throws Error(UnknownPostField) when the
    // template's postal field is not a field of the order table.
    Outcome fillCitiesFromCodes(const QString& postField, const Progress& progress = {});
    // "由省市、县市查询邮政编码": every order without a code gets the code of the first row with
    // its 省市 and 县市. The postal page's dataset shows the last such lookup afterwards.
    Outcome fillCodesFromCities(const QString& postField, const Progress& progress = {});
    // "自动查询邮编并保存": every order without a code gets the code its address finds, whatever
    // its length. Does nothing while the address lookup is off.
    Outcome fillCodesFromAddresses(const QString& postField, const Progress& progress = {});

    // The province/county lookup of the entry panel: opens the postal page's dataset on it and
    // returns its first row.
    std::optional<PostalRow> showCity(const QString& province, const QString& county);

    // The code the current order's address gives when the address lookup applies to it (on,
    // both fields in the order table, the order's own code empty, an address of more than 3
    // bytes); nullopt otherwise or when no row is found.
    std::optional<QString> addressCode(const Dataset& orders, const QString& postField) const;

private:
    using Visit = std::function<std::optional<QVariantList>(const QVariantList& values)>;
    Outcome overAllOrders(const QStringList& writtenFields, const Visit& visit, const Progress& progress);
    void requireField(const QString& postField) const;
    bool appliesTo(const Dataset& orders, const QString& postField) const;

    DataModule& m_data;
    const AddressLookupSettings& m_settings;
};

} // namespace zorvex
