#include "support/test_support.h"

#include <QtGlobal>

namespace zorvex::test {

QString sharedDataDir()
{
    return qEnvironmentVariable("ZORVEX_SHARED_DATA");
}

} // namespace zorvex::test
