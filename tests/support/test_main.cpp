/*
 * Keeps a process-wide list of test entry points keyed by the base name of their source file, and
 * runs the one whose name the first command-line argument gives.
 */
#include "support/test_main.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace zorvex::test {

namespace {

std::vector<std::pair<std::string, TestMain>>& registry()
{
    // A function-local static is built on first use, so registrations made from other files'
    // static initializers find it ready.
    static std::vector<std::pair<std::string, TestMain>> entries;
    return entries;
}

} // namespace

bool registerTestMain(const char* sourceFile, TestMain main)
{
    std::string name = sourceFile;
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    registry().emplace_back(std::move(name), main);
    return true;
}

int runRegisteredTest(int argc, char** argv)
{
    if (argc >= 2) {
        for (const auto& [name, main] : registry()) {
            if (name == argv[1]) {
                // argv[0] moves into argv[1]'s slot, so the entry sees the program name first and
                // the remaining arguments as its own options.
                argv[1] = argv[0];
                return main(argc - 1, argv + 1);
            }
        }
    }
    std::fprintf(stderr, "usage: %s TEST [QtTest options]\ntests:", argv[0]);
    for (const auto& entry : registry())
        std::fprintf(stderr, " %s", entry.first.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace zorvex::test
