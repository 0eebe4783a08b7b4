#pragma once

#include <QString>

namespace zorvex::test {

// Folder of the shared test data (postal codes, Access files), from ZORVEX_SHARED_DATA.
QString sharedDataDir();

} // namespace zorvex::test
