/*
 * Reads printer names and the default through QPrinterInfo. Sets the default by rewriting the
 * whole CUPS destination list, so the named destination ends up as the only one flagged default.
 */
#include "print/printers.h"

#include "common/error.h"

#include <QPrinterInfo>
#include <cups/cups.h>

namespace zorvex::Printers {

QStringList available()
{
    return QPrinterInfo::availablePrinterNames();
}

QString defaultPrinter()
{
    return QPrinterInfo::defaultPrinterName();
}

void setDefaultPrinter(const QString& name)
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests(&dests);
    const QByteArray wanted = name.toUtf8();
    bool found = false;
    for (int i = 0; i < count; ++i) {
        // Every entry is rewritten, so an earlier default loses its flag; an entry with an
        // instance never matches, even under the same name.
        dests[i].is_default = (qstrcmp(dests[i].name, wanted.constData()) == 0 && !dests[i].instance) ? 1 : 0;
        found = found || dests[i].is_default;
    }
    if (found)
        cupsSetDests(count, dests);
    const bool saved = found && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
    cupsFreeDests(count, dests);
    if (!found)
        throw Error(QStringLiteral("打印机 %1 不存在。").arg(name));
    if (!saved)
        throw Error(QStringLiteral("不能把 %1 设为默认打印机：%2").arg(name, QString::fromUtf8(cupsLastErrorString())));
}

} // namespace zorvex::Printers
