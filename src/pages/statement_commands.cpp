/*
 * Re-opens a page's dataset on an edited statement for sort, show-all and clear-all. Each first
 * requires the dataset to be open and any pending record settled through PendingRecord. sort
 * rewrites the order clause of the dataset's current statement and re-takes the stored count.
 * showAll picks a way to re-open for each page, and clearAll confirms with the user before
 * deleting through the dataset.
 */
#include "pages/statement_commands.h"

#include "common/prompter.h"
#include "pages/pending_record.h"
#include "storage/data_module.h"

namespace zorvex {

Statement StatementCommands::showAllOrdersStatement(const QString& table, const FieldList& fields)
{
    Statement statement(table, QStringLiteral("select * from ") + table);
    // The order term takes the field's name as the field list spells it; a table with no such
    // field is opened unordered.
    const int id = indexOfField(fields, QStringLiteral("ID"));
    if (id >= 0)
        statement.setOrder({OrderTerm{fields[id].name, false}}, QStringLiteral("order by ID"));
    return statement;
}

bool StatementCommands::sort(PageKind kind, const QString& field, bool descending)
{
    Dataset& dataset = pageDataset(kind, m_data);
    // settle comes last in the condition, so the user is asked only when there is an open dataset
    // and a field to sort on.
    if (!dataset.isOpen() || field.isEmpty() || !PendingRecord(m_data, m_prompter).settle(kind))
        return false;
    Statement statement = dataset.statement();
    QString clause = QStringLiteral("order by ") + field;
    if (descending)
        clause += QStringLiteral(" DESC");
    statement.setOrder({OrderTerm{field, descending}}, clause);
    dataset.open(statement);
    m_data.retakeCount(dataset);
    return true;
}

bool StatementCommands::showAll(PageKind kind)
{
    Dataset& dataset = pageDataset(kind, m_data);
    if (!dataset.isOpen() || !PendingRecord(m_data, m_prompter).settle(kind))
        return false;
    switch (kind) {
    case PageKind::Orders: {
        const QString table = m_data.currentTableName();
        if (table.isEmpty())
            return false;
        // In server mode the orders table goes back through openOrderTable instead of a select-all
        // statement.
        if (m_data.databases().isServerMode()) {
            m_data.openOrderTable(table);
            return true;
        }
        const FieldList fields = dataset.dialect()->fields(dataset.database(), table);
        // The field list is fetched from the table itself, not from the dataset's current
        // statement, which may be narrowed by a search.
        dataset.open(showAllOrdersStatement(table, fields));
        m_data.retakeCount(dataset);
        return true;
    }
    case PageKind::Senders:
        dataset.open(Statement(QStringLiteral("用户基本资料"), QStringLiteral("select * from 用户基本资料")));
        return true;
    case PageKind::PrintLog:
        m_data.openPrintLog();
        return true;
    case PageKind::Postal:
        m_data.openPostal();
        return true;
    }
    return false;
}

bool StatementCommands::clearAll(PageKind kind)
{
    // The postal page returns false before any question is asked.
    if (kind == PageKind::Postal)
        return false;
    Dataset& dataset = pageDataset(kind, m_data);
    if (!dataset.isOpen() || !PendingRecord(m_data, m_prompter).settle(kind))
        return false;
    if (!m_prompter.confirm(ClearCaption, ClearQuestion, QStringLiteral("是"), QStringLiteral("否")))
        return false;
    // The delete runs on the statement's own table and conditions, in one transaction; a
    // rejected delete leaves the dataset open on its previous result.
    dataset.deleteAll();
    return true;
}

} // namespace zorvex
