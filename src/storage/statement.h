#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace zorvex {

// A condition line of a statement: the text shown to the user and tests, and the SQL fragment
// that actually runs, with `?` placeholders for every value. Values never go into SQL text.
struct Condition {
    QString displayText; // e.g. "where 地址 like '%北京%'"; several lines joined by CR LF for a compound query
    QString sql;         // e.g. "\"地址\" LIKE ? ESCAPE '\\'", identifiers already quoted
    QVariantList binds;
};

struct OrderTerm {
    QString field; // the field's own spelling
    bool descending = false;
};

// The statement of a dataset, kept as lines that know their kind (select, condition, order).
// Sorting replaces only an order line; clearing keeps every condition. The display lines keep
// the program's traditional spelling; the SQL that runs is built from the structured parts.
class Statement {
public:
    enum class LineKind { Select, Condition, Order };
    struct Line {
        LineKind kind;
        QString text;
    };

    Statement() = default;
    // `selectText` is the first line as shown, e.g. "select top 1600000 *  from 订单";
    // `rowLimit` 0 means none.
    Statement(QString table, QString selectText, int rowLimit = 0);

    const QString& table() const { return m_table; }
    int rowLimit() const { return m_rowLimit; }
    const QList<Condition>& conditions() const { return m_conditions; }
    const QList<OrderTerm>& orderTerms() const { return m_order; }
    bool hasOrder() const { return !m_order.isEmpty(); }

    void addCondition(Condition condition) { m_conditions.append(std::move(condition)); }
    void clearConditions() { m_conditions.clear(); }
    // Replaces the order line when there is one, else appends one.
    void setOrder(QList<OrderTerm> terms, QString displayText);
    void clearOrder();

    QList<Line> lines() const;
    QStringList lineTexts() const;
    // The lines joined with CR LF, as the statement is shown.
    QString text() const;

private:
    QString m_table;
    QString m_selectText;
    int m_rowLimit = 0;
    QList<Condition> m_conditions;
    QList<OrderTerm> m_order;
    QString m_orderText;
};

} // namespace zorvex
