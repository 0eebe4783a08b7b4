#pragma once

namespace zorvex {

class AppDir;

// Makes a working folder ready for its first start: seeds what is missing, installs the built-in
// thermal label templates and, into a new own-data database, the national postal table.
// Throws Error naming what could not be written.
void setUpWorkingFolder(const AppDir& appDir);

} // namespace zorvex
