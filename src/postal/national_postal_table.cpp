/*
 * Seeds the postal table from the bundled resource only when PostalImport finds no stored rows.
 */
#include "postal/national_postal_table.h"

#include "postal/postal_import.h"
#include "storage/data_module.h"

namespace zorvex {

int NationalPostalTable::seedIfEmpty(DataModule& data)
{
    PostalImport import(data);
    if (import.storedRows() > 0)
        return 0;
    return import.run(Resource, false).imported;
}

} // namespace zorvex
