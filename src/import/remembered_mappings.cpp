/*
 * Stores and looks up, in one GBK text file under the app directory, the column-to-field pairing
 * last kept for each exact header. read parses the whole file into entries on every lookup, and
 * entryFor picks the entry whose column list matches exactly. find and offer turn that entry's
 * pairs into a column→field hash, and offer also lays the hash over an automatic mapping. remember
 * rebuilds the whole file with the new entry first, followed by the older entries for other
 * headers.
 */
#include "import/remembered_mappings.h"

#include "common/error.h"
#include "common/gbk_text_file.h"

#include <algorithm>

namespace zorvex {

namespace {

const QString HeaderMark = QStringLiteral("表头");
const QString ItemsMark = QStringLiteral("字段");

// Names holding a tab or a line break cannot be written one a line between tabs.
bool writable(const QString& name)
{
    return !name.contains(u'\t') && !name.contains(u'\r') && !name.contains(u'\n');
}

} // namespace

// The shown columns in row order come first, then the columns the mapping left out. Two files
// therefore match only when every column name and its position agree.
QStringList RememberedMappings::headerOf(const ImportMapping& mapping)
{
    QStringList columns;
    for (int row = 0; row < mapping.rowCount(); ++row)
        columns.append(mapping.columnName(row));
    return columns + mapping.leftOutColumns();
}

QList<RememberedMappings::Entry> RememberedMappings::read() const
{
    QList<Entry> entries;
    if (!m_appDir.fileExists(FileName))
        return entries;
    QStringList lines;
    try {
        lines = GbkText::readLines(m_appDir.path(FileName));
    } catch (const Error&) {
        return entries;
    }
    // Lines before the first header line are skipped, as are items or pair lines with no header
    // above them. A second items line under the same header replaces the first.
    for (const QString& line : lines) {
        QStringList parts = line.split(u'\t');
        if (parts.first() == HeaderMark) {
            parts.removeFirst();
            entries.append({parts, std::nullopt, {}});
        } else if (parts.first() == ItemsMark && !entries.isEmpty()) {
            parts.removeFirst();
            entries.last().items = parts;
        } else if (parts.size() == 3 && parts[0].isEmpty() && !entries.isEmpty()) {
            entries.last().pairs.append({parts[1], parts[2]});
        }
    }
    return entries;
}

std::optional<RememberedMappings::Entry> RememberedMappings::entryFor(const QStringList& columns) const
{
    // The file is read again on each call. The first match is the newest, because remember writes
    // the newest entry first.
    for (const Entry& entry : read()) {
        if (entry.columns == columns)
            return entry;
    }
    return std::nullopt;
}

std::optional<QHash<QString, QString>> RememberedMappings::find(const QStringList& columns) const
{
    const std::optional<Entry> entry = entryFor(columns);
    if (!entry)
        return std::nullopt;
    QHash<QString, QString> fields;
    // When a column appears in two pairs, the later pair's field wins.
    for (const auto& [column, field] : entry->pairs)
        fields.insert(column, field);
    return fields;
}

std::optional<ImportMapping> RememberedMappings::offer(const ImportMapping& automatic) const
{
    const std::optional<Entry> entry = entryFor(headerOf(automatic));
    if (!entry || entry->pairs.isEmpty())
        return std::nullopt;
    QHash<QString, QString> fields;
    for (const auto& [column, field] : entry->pairs)
        fields.insert(column, field);
    ImportMapping remembered = automatic;
    // A true result from applyFields drops the whole offer, so no partial pairing is shown.
    if (remembered.applyFields(fields, ImportMapping::Pairing::Remembered))
        return std::nullopt;
    QStringList held;
    for (int row = 0; row < remembered.rowCount(); ++row)
        held.append(remembered.fieldOf(row));
    for (int row = 0; row < remembered.rowCount(); ++row) {
        const ImportMapping::Pairing how = automatic.pairing(row);
        const QString field = automatic.fieldOf(row);
        // Example: 订单编号's remembered box reads "0", the automatic pairing matched it by name, no
        // row holds that field yet, and the kept items list lacked the field, so the row takes the
        // automatic box. Had the items held the field, the row would stay "0".
        if (remembered.box(row) != u"0" || (how != ImportMapping::Pairing::Name && how != ImportMapping::Pairing::Synonym)
            || held.contains(field, Qt::CaseInsensitive) || (entry->items && entry->items->contains(field, Qt::CaseInsensitive)))
            continue;
        remembered.setBox(row, automatic.box(row), how);
        held.append(field);
    }
    return remembered;
}

void RememberedMappings::remember(const ImportMapping& mapping)
{
    const QStringList header = headerOf(mapping);
    // A name with a tab or line break would break the line format. In that case nothing is stored
    // and the file stays as it was.
    if (!std::all_of(header.begin(), header.end(), writable))
        return;
    if (!std::all_of(mapping.items().begin(), mapping.items().end(), writable))
        return;
    Entry fresh{header, mapping.items(), {}};
    for (int row = 0; row < mapping.rowCount(); ++row) {
        const QString field = mapping.fieldOf(row);
        if (!field.isEmpty())
            fresh.pairs.append({mapping.columnName(row), field});
    }
    QList<Entry> entries{fresh};
    for (const Entry& entry : read()) {
        // Every older entry for the same header is dropped. The list stops at MaxHeaders, counting
        // the fresh entry, so the oldest entries beyond that are not written back.
        if (entry.columns != header && entries.size() < MaxHeaders)
            entries.append(entry);
    }
    QStringList lines;
    for (const Entry& entry : entries) {
        lines.append((QStringList{HeaderMark} + entry.columns).join(u'\t'));
        if (entry.items)
            lines.append((QStringList{ItemsMark} + *entry.items).join(u'\t'));
        for (const auto& [column, field] : entry.pairs)
            lines.append(u'\t' + column + u'\t' + field);
    }
    GbkText::writeLines(m_appDir.path(FileName), lines);
}

} // namespace zorvex
