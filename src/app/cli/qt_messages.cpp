/*
 * Holds the prefix and verbosity that routeQtMessages sets, which the installed handler reads for
 * every Qt message in the process.
 */
#include "app/cli/qt_messages.h"

#include <QByteArray>
#include <cstdio>

namespace zorvex {

namespace {

QByteArray shownPrefix;
bool showAll = false;

void commandMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Non-fatal messages are dropped unless verbose.
    if (!showAll && type != QtFatalMsg)
        return;
    // Newlines become spaces so each message stays on one prefixed line.
    const QByteArray text = message.toLocal8Bit().replace('\n', ' ');
    std::fprintf(stderr, "%s%s\n", shownPrefix.constData(), text.constData());
    std::fflush(stderr);
}

} // namespace

void routeQtMessages(const QString& prefix, bool verbose)
{
    shownPrefix = prefix.toLocal8Bit();
    showAll = verbose;
    qInstallMessageHandler(commandMessage);
}

} // namespace zorvex
