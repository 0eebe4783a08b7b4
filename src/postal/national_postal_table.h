#pragma once

#include <QString>

namespace zorvex {

class AppDir;
class DataModule;

// The national postal table that ships inside the program (data/postal-codes.csv, MIT), so the
// postal page, the address lookup and the postcode digits work in a new shop without an import.
class NationalPostalTable {
public:
    static inline const QString Resource = QStringLiteral(":/zorvex/postal-codes.csv");

    // Fills the own-data database's postal table from the shipped table, in one transaction, when
    // the table has no rows; a table with rows is never touched. Returns the rows added.
    static int seedIfEmpty(DataModule& data);
};

} // namespace zorvex
