#pragma once

#include "form/form_model.h"
#include "print/form_print_job.h"
#include "storage/data_module.h"
#include "storage/opened_shop.h"
#include "storage/shop_access.h"
#include "template/template_session.h"

#include <QString>
#include <QTextStream>

namespace zorvex {

// What the printing commands open before they draw: the shop's data as ShopAccess opens it for
// printing (the order table, the sender record, the address lookup settings and, when asked, the
// print log), and the template built into a form. Throws Error naming what is missing: an
// unknown printer, table or template.
class PrintingShop {
public:
    struct Request {
        QString command;      // "print", "labels": names the command in warnings
        QString table;        // empty: the first order table
        QString templateName;
        PrintTarget target;
        ShopAccess::Parts parts = ShopAccess::OrderTables | ShopAccess::OwnData;
    };

    // Warnings from opening the template go to `err`, after the command's name.
    PrintingShop(const AppDir& appDir, const Request& request, QTextStream& err);
    PrintingShop(const PrintingShop&) = delete;
    PrintingShop& operator=(const PrintingShop&) = delete;

    DataModule& data() { return m_shop.data(); }
    TemplateSession& session() { return m_session; }
    FormModel& form() { return m_form; }
    const QString& table() const { return m_table; }

private:
    OpenedShop m_shop;
    TemplateSession m_session;
    FormModel m_form;
    QString m_table;
};

} // namespace zorvex
