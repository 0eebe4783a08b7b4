#pragma once

#include <memory>

namespace zorvex {

class DataModule;

// The shop's data as ShopAccess::open() opened it for one task: a DataModule of its own, on
// connections of its own names, holding the order table, sender record, print log and address
// lookup settings the task asked for. It may be made and used on a worker thread; it closes
// its connections when it goes.
class OpenedShop {
public:
    explicit OpenedShop(std::unique_ptr<DataModule> data);
    OpenedShop(OpenedShop&&) noexcept;
    OpenedShop& operator=(OpenedShop&&) noexcept;
    ~OpenedShop();

    DataModule& data() const { return *m_data; }

private:
    std::unique_ptr<DataModule> m_data;
};

} // namespace zorvex
