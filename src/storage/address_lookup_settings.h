#pragma once

#include "common/app_dir.h"

#include <QString>

namespace zorvex {

// The address lookup settings: the order field holding the address and whether the lookup is
// used at all. Kept in searchPost.dat in the working folder: line 1 the field name, line 2 "1"
// (on) or "0" (off). They live for the run; only the settings window's "返回" writes them.
struct AddressLookupSettings {
    static inline const QString FileName = QStringLiteral("searchPost.dat");

    QString addressField;
    bool autoLookup = false;

    // A missing file, or one of fewer than two lines, gives no field and the lookup off.
    static AddressLookupSettings load(const AppDir& appDir);
    // Throws Error when the file cannot be written.
    void save(const AppDir& appDir) const;

    friend bool operator==(const AddressLookupSettings&, const AddressLookupSettings&) = default;
};

} // namespace zorvex
