#pragma once

#include "common/app_dir.h"
#include "import/import_mapping.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zorvex {

// The pairing of the last successful import of each header (the exact list of column names),
// kept in set/importmaps.txt (GBK): for each header a line "表头" + the column names, each after
// a tab, a line "字段" + the order table's standard items then, each after a tab, then one line
// "<tab>列名<tab>字段" per paired column. The newest header comes first; at most MaxHeaders are
// kept. A file that cannot be read offers nothing and is written anew.
class RememberedMappings {
public:
    static inline const QString FileName = QStringLiteral("set/importmaps.txt");
    static inline const QString OfferText = QStringLiteral("使用上次的对应关系");
    static constexpr int MaxHeaders = 50;

    explicit RememberedMappings(AppDir appDir) : m_appDir(std::move(appDir)) {}

    // Column → field remembered for exactly `columns`, or nullopt.
    std::optional<QHash<QString, QString>> find(const QStringList& columns) const;
    // `automatic` with the remembered pairing of its header applied, or nullopt when there is
    // none or one of its fields is no longer a field of the order table. A column the pairing
    // left out keeps its automatic pairing (by name or synonym) when that field was added to
    // the order table since (or the pairing predates the list of fields) and no remembered
    // column holds it: a field such as 订单编号 added later is filled, and a column the user
    // chose to leave out while its field was there stays out.
    std::optional<ImportMapping> offer(const ImportMapping& automatic) const;
    // Keeps `mapping`'s pairing for its header. Throws Error when the file cannot be written.
    void remember(const ImportMapping& mapping);

    // Every column name of a mapping's file, shown or not: the header a pairing belongs to.
    static QStringList headerOf(const ImportMapping& mapping);

private:
    struct Entry {
        QStringList columns;
        std::optional<QStringList> items; // the standard items when the pairing was kept
        QList<QPair<QString, QString>> pairs;
    };
    QList<Entry> read() const;
    std::optional<Entry> entryFor(const QStringList& columns) const;

    AppDir m_appDir;
};

} // namespace zorvex
