/*
 * Opens what a printing command needs, in order: it checks the printer name, opens the shop data
 * with the printing parts ORed into the request's own, checks the template's params file, opens
 * the session and builds the form. Warnings from opening the session and problems from the build
 * go to err without stopping construction.
 */
#include "print/printing_shop.h"

#include "common/cli_command.h"
#include "common/error.h"
#include "form/form_builder.h"
#include "print/printers.h"

#include <QFile>

namespace zorvex {

namespace {

OpenedShop openForPrinting(const AppDir& appDir, const PrintingShop::Request& request)
{
    // An unknown printer is named before any database is opened.
    if (!request.target.printerName.isEmpty() && !Printers::available().contains(request.target.printerName))
        throw Error(QStringLiteral("no printer named %1").arg(request.target.printerName));
    return ShopAccess::open(
        appDir, {request.parts | ShopAccess::OrderTable | ShopAccess::Senders | ShopAccess::AddressLookup, request.table});
}

} // namespace

PrintingShop::PrintingShop(const AppDir& appDir, const Request& request, QTextStream& err)
    : m_shop(openForPrinting(appDir, request)), m_session(appDir), m_table(m_shop.data().currentTableName())
{
    // The params file must exist before open is called, because a failed open yields only a
    // warning.
    if (!QFile::exists(m_session.paramsPath(request.templateName)))
        throw Error(QStringLiteral("no template named %1").arg(request.templateName));
    if (const std::optional<QString> warning = m_session.open(request.templateName))
        writeCommandLines(err, request.command, *warning);
    for (const QString& problem : FormBuilder::build(m_form, m_session).problems)
        writeCommandLines(err, request.command, problem);
}

} // namespace zorvex
