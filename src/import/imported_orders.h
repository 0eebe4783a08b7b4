#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace zorvex {

class Dataset;

// The order numbers an order table already holds in one field, asked for a batch of numbers
// at a time: one query per batch with the numbers bound, so a large table is read once per
// batch rather than once per row.
class ImportedOrders {
public:
    static constexpr int BatchSize = 500;

    // `orders` is open on `table`, which has `field`.
    ImportedOrders(const Dataset& orders, const QString& table, const QString& field);

    // Those of `numbers` (at most BatchSize, empty ones ignored) the field holds. Throws Error.
    QSet<QString> existing(const QStringList& numbers) const;

private:
    const Dataset& m_orders;
    QString m_select;
};

} // namespace zorvex
