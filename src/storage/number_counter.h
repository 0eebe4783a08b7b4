#pragma once

#include <QSqlDatabase>
#include <QString>

class QSqlQuery;

namespace zorvex {

// The number counter `序号`.`编号1`: the last `商函编号` issued. Issuing reads, adds one and
// writes back in one statement, so two adds can never issue the same number.
class NumberCounter {
public:
    // The counter's table: on the server it sits among the order tables, yet it is none.
    static inline const QString TableName = QStringLiteral("序号");
    static inline const QString NotAnOrderTable = QStringLiteral("序号 是商函编号的计数表，不是订单表。");

    explicit NumberCounter(QSqlDatabase db) : m_db(std::move(db)) {}

    // The counter on the order server, shared by every seat: its `序号` table is created on
    // first use and starts from `localValue`, the last number this seat issued.
    static NumberCounter onServer(QSqlDatabase server, qint64 localValue);

    // The last number issued. Throws Error when the table or its row is missing.
    qint64 current() const;
    // Issues the next number and returns it as text, zero-padded to 7 digits (longer stays).
    QString issueNext();
    // Takes `number` back when it is still the last one issued (a record that took it was
    // dropped and nobody took a number since); returns whether it did. Throws Error when the
    // counter cannot be written.
    bool giveBack(qint64 number);

    static QString format(qint64 number);

private:
    QString issue();
    // Runs the increment; returns the number it issued.
    static qint64 incremented(QSqlQuery& query, const QString& sql);

    QSqlDatabase m_db;
    bool m_server = false;
};

} // namespace zorvex
