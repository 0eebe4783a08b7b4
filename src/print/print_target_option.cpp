/*
 * Turns the parsed options into a print target, making a --pdf path absolute against the current
 * folder, and throws UsageError unless exactly one of the two options is present.
 */
#include "print/print_target_option.h"

#include <QDir>

namespace zorvex {

PrintTarget printTargetOption(const CommandOptions::Parsed& parsed)
{
    const bool pdf = parsed.has(QStringLiteral("--pdf"));
    const bool printer = parsed.has(QStringLiteral("--printer"));
    if (pdf == printer)
        throw UsageError(QStringLiteral("--pdf 和 --printer 要给且只给一个"));
    if (pdf)
        return PrintTarget::pdf(QDir::current().absoluteFilePath(parsed.value(QStringLiteral("--pdf"))));
    return PrintTarget::printer(parsed.value(QStringLiteral("--printer")));
}

} // namespace zorvex
