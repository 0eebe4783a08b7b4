/*
 * Defines the owning constructor, moves and destructor here, where DataModule is a complete type,
 * as unique_ptr requires.
 */
#include "storage/opened_shop.h"

#include "storage/data_module.h"

namespace zorvex {

OpenedShop::OpenedShop(std::unique_ptr<DataModule> data) : m_data(std::move(data)) {}
OpenedShop::OpenedShop(OpenedShop&&) noexcept = default;
OpenedShop& OpenedShop::operator=(OpenedShop&&) noexcept = default;
OpenedShop::~OpenedShop() = default;

} // namespace zorvex
