#pragma once

#include "common/command_options.h"
#include "print/form_print_job.h"

namespace zorvex {

// Where a printing command prints: exactly one of `--pdf OUT` (relative to the current folder)
// and `--printer P`. Throws UsageError when neither or both are given.
PrintTarget printTargetOption(const CommandOptions::Parsed& parsed);

} // namespace zorvex
