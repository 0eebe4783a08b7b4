#pragma once

namespace zorvex {

// The program: a subcommand when one is named, else the window.
int appMain(int argc, char** argv);

} // namespace zorvex
