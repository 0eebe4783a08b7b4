#pragma once

#include "migrate/migration_report.h"

#include <QString>

namespace zorvex {

// The settings, templates, tallies and root files of a shop folder: set/, danju/, tj/, ts/
// and the root files a working folder uses, found without regard to letter case. Names
// that are not UTF-8 (a folder unpacked from an archive made on Windows) are decoded as GBK.
class ShopFiles {
public:
    // `finalRoot` is where the copy will finally be, for paths written into settings.
    ShopFiles(QString sourceRoot, QString finalRoot) : m_sourceRoot(std::move(sourceRoot)), m_finalRoot(std::move(finalRoot)) {}

    // Lists (dry run, `targetRoot` empty) or copies byte for byte every file into
    // `targetRoot`, adding to `report`. A copy is compared with its source. Throws Error.
    void run(const QString& targetRoot, MigrationReport& report) const;

private:
    QString m_sourceRoot;
    QString m_finalRoot;
};

} // namespace zorvex
