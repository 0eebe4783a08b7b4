#include "print/printing_shop.h"

#include "common/error.h"
#include "form/form_builder.h"
#include "print/printers.h"

#include <QFile>

namespace zorvex {

PrintingShop::PrintingShop(const AppDir& appDir, const Request& request, QTextStream& err)
    : m_data(appDir), m_session(appDir)
{
    // An unknown printer is named before any database is opened.
    if (!request.target.printerName.isEmpty() && !Printers::available().contains(request.target.printerName))
        throw Error(QStringLiteral("no printer named %1").arg(request.target.printerName));
    ShopAccess shop(m_data);
    shop.open(request.parts);
    m_data.openSenders();
    m_table = shop.openOrderTable(request.table);

    if (!QFile::exists(m_session.paramsPath(request.templateName)))
        throw Error(QStringLiteral("no template named %1").arg(request.templateName));
    if (const std::optional<QString> warning = m_session.open(request.templateName))
        err << "zorvex " << request.command << ": " << *warning << "\n";
    for (const QString& problem : FormBuilder::build(m_form, m_session).problems)
        err << "zorvex " << request.command << ": " << problem << "\n";
}

} // namespace zorvex
