#pragma once

#include <QString>
#include <QStringList>

namespace zorvex {

// The printers CUPS offers, and the user's default among them.
namespace Printers {

QStringList available();
QString defaultPrinter();
// Makes `name` the user's default CUPS destination (~/.cups/lpoptions), as `lpoptions -d` does.
// Throws Error when CUPS refuses.
void setDefaultPrinter(const QString& name);

} // namespace Printers

} // namespace zorvex
