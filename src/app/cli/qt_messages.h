#pragma once

#include <QString>

namespace zorvex {

// Keeps Qt's own messages ("QStandardPaths: XDG_RUNTIME_DIR not set", "QPainter::begin():
// Returned false") off a command's stderr, where only the command's own lines belong. With
// `verbose` they are shown, each a line after `prefix` ("zorvex print: "). A fatal message is
// always shown. For the whole process; call before the application object is made.
void routeQtMessages(const QString& prefix, bool verbose);

} // namespace zorvex
