#pragma once

#include "storage/data_module.h"
#include "storage/storage_fixture.h"

#include <memory>

namespace zorvex::test {

// A seeded working folder whose order table 淘宝订单 holds `orderRows` generated orders
// (联系人 "客户<i>", 省市 cycling 江苏/浙江/上海, 金额小写 = i, 商函编号 = i in 7 digits), two
// senders, three print-log rows and three postal codes, with a DataModule opened on all of it.
class PagesFolder {
public:
    static constexpr int OrderRows = 100000;

    explicit PagesFolder(int orderRows = OrderRows);
    ~PagesFolder();

    SeededFolder& folder() { return *m_folder; }
    DataModule& data() { return *m_data; }
    const AppDir& appDir() const { return m_folder->appDir(); }
    // Runs statements on the own-data or print-log database.
    void execOwnData(const QStringList& statements);
    void execPrintLog(const QStringList& statements);
    // Rows of `table` in the order database, counted afresh.
    int countRows(const QString& table);

private:
    std::unique_ptr<SeededFolder> m_folder;
    std::unique_ptr<DataModule> m_data;
};

} // namespace zorvex::test
