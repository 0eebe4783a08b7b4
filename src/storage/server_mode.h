#pragma once

#include "common/app_dir.h"

#include <QString>
#include <optional>

namespace zorvex {

// Server mode is on when both sqlon.dat and sql.dat exist in the working folder and the first
// line of sqlon.dat is exactly "1"; the first line of sql.dat is then the whole connection
// string. The program never writes either file.
std::optional<QString> serverConnectionString(const AppDir& appDir);

} // namespace zorvex
