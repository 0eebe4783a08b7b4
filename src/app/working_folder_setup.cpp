#include "app/working_folder_setup.h"

#include "postal/national_postal_table.h"
#include "storage/data_module.h"
#include "storage/databases.h"
#include "storage/working_folder.h"
#include "template/thermal_templates.h"

namespace zorvex {

void setUpWorkingFolder(const AppDir& appDir)
{
    const QStringList created = WorkingFolder(appDir).seed();
    ThermalTemplates::install(appDir);
    // Only a postal table this set-up made is filled: a shop's own table is never replaced.
    if (created.contains(Databases::OwnDataDbPath)) {
        DataModule data(appDir);
        data.connectOwnData();
        NationalPostalTable::seedIfEmpty(data);
    }
}

} // namespace zorvex
