#pragma once

#include <QString>

namespace zorvex {

// The two search keys an address gives for the postal table: P, matched in 省市, and C, matched
// in 县市 (empty when the address gives none). Positions are bytes of the address in GBK, as
// the stored layouts and habits of the shop's users expect; a byte range that would cut a
// character in half keeps only the characters lying wholly inside it.
struct AddressKeys {
    QString province;
    QString county;

    friend bool operator==(const AddressKeys&, const AddressKeys&) = default;
};

AddressKeys addressKeys(const QString& address);

} // namespace zorvex
