#pragma once

// Every test file is compiled with this header first (it rides in the folder's precompiled
// header). The classes of a tests/ folder link into one program, so a file's main() becomes an
// entry registered under the file's name, which the program runs when its first argument names it.

#include <QtTest>

namespace zorvex::test {

using TestMain = int (*)(int argc, char** argv);

// Registers `main` under the base name of `sourceFile` ("…/test_line_wrap.cpp" → test_line_wrap).
bool registerTestMain(const char* sourceFile, TestMain main);
// Runs the entry argv[1] names, with argv[1] taken out; lists the entries when none matches.
int runRegisteredTest(int argc, char** argv);

} // namespace zorvex::test

// QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN all expand through this wrapper.
#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                   \
    static int zorvexTestMain(int argc, char* argv[])                                         \
    {                                                                                         \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                    \
        __VA_ARGS__                                                                           \
        TestObject tc;                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                            \
        return QTest::qExec(&tc, argc, argv);                                                 \
    }                                                                                         \
    [[maybe_unused]] static const bool zorvexTestRegistered = zorvex::test::registerTestMain(__FILE__, zorvexTestMain);

// A test file's own main(), for files that run their classes themselves:
// ZORVEX_TEST_MAIN_FUNCTION(argc, argv) { ... return failures; }
#define ZORVEX_TEST_MAIN_FUNCTION(argc, argv)                                                 \
    static int zorvexTestMain(int argc, char* argv[]);                                        \
    [[maybe_unused]] static const bool zorvexTestRegistered = zorvex::test::registerTestMain(__FILE__, zorvexTestMain); \
    static int zorvexTestMain(int argc, char* argv[])
