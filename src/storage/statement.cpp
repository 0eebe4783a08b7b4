/*
 * Turns a statement's parts into its shown lines: the select line first, then each condition's
 * display text split into lines, then the order line when terms exist. lineTexts() and text() both
 * rebuild from lines() on every call.
 */
#include "storage/statement.h"

namespace zorvex {

Statement::Statement(QString table, QString selectText, int rowLimit)
    : m_table(std::move(table)), m_selectText(std::move(selectText)), m_rowLimit(rowLimit)
{
}

void Statement::setOrder(QList<OrderTerm> terms, QString displayText)
{
    m_order = std::move(terms);
    m_orderText = std::move(displayText);
}

void Statement::clearOrder()
{
    m_order.clear();
    m_orderText.clear();
}

QList<Statement::Line> Statement::lines() const
{
    QList<Line> out;
    out.append({LineKind::Select, m_selectText});
    for (const Condition& c : m_conditions) {
        // A compound display text "a\r\nb" becomes two Condition lines, so text() joins it back
        // unchanged.
        for (const QString& text : c.displayText.split(QStringLiteral("\r\n")))
            out.append({LineKind::Condition, text});
    }
    // Gated on the terms, not the text: order text set with an empty term list shows no line.
    if (!m_order.isEmpty())
        out.append({LineKind::Order, m_orderText});
    return out;
}

QStringList Statement::lineTexts() const
{
    QStringList out;
    for (const Line& line : lines())
        out.append(line.text);
    return out;
}

QString Statement::text() const
{
    return lineTexts().join(QStringLiteral("\r\n"));
}

} // namespace zorvex
