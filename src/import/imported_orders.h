#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace zorvex {

class Dataset;

// The order numbers an order table already holds in one field, asked for a batch of numbers
// at a time: one query per batch with the numbers bound. On the embedded engine an index on
// the field lives inside the import's transaction (made after it begins, dropped before it
// commits, gone with a rollback), so each batch is a few index look-ups instead of a scan of
// the whole table; the stored schema never changes.
class ImportedOrders {
public:
    // SQLite looks each bound parameter up by position in a list, so a long IN list costs the
    // square of its length; a hundred keeps that small beside the query itself.
    static constexpr int BatchSize = 100;

    // `orders` is open on `table`, which has `field`.
    ImportedOrders(const Dataset& orders, const QString& table, const QString& field);

    // Inside the import's transaction, before rows are appended; without effect where the
    // engine would abort the transaction on a failed statement.
    void addLookupIndex();
    // Before the commit, after the last row.
    void dropLookupIndex();

    // Those of `numbers` (at most BatchSize, empty ones ignored) the field holds. Throws Error.
    QSet<QString> existing(const QStringList& numbers) const;

private:
    const Dataset& m_orders;
    QString m_select;
    QString m_createIndex;
    QString m_dropIndex;
    bool m_hasIndex = false;
};

} // namespace zorvex
