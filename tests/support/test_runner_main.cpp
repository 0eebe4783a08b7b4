#include "support/test_main.h"

// The program of one tests/ folder: runs the test class its first argument names.
int main(int argc, char** argv)
{
    return zorvex::test::runRegisteredTest(argc, argv);
}
