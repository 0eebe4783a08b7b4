#include "import/remembered_mappings.h"

#include "common/error.h"
#include "common/gbk_text_file.h"

#include <algorithm>

namespace zorvex {

namespace {

const QString HeaderMark = QStringLiteral("表头");

// Names holding a tab or a line break cannot be written one a line between tabs.
bool writable(const QString& name)
{
    return !name.contains(u'\t') && !name.contains(u'\r') && !name.contains(u'\n');
}

} // namespace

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
    for (const QString& line : lines) {
        QStringList parts = line.split(u'\t');
        if (parts.first() == HeaderMark) {
            parts.removeFirst();
            entries.append({parts, {}});
        } else if (parts.size() == 3 && parts[0].isEmpty() && !entries.isEmpty()) {
            entries.last().pairs.append({parts[1], parts[2]});
        }
    }
    return entries;
}

std::optional<QHash<QString, QString>> RememberedMappings::find(const QStringList& columns) const
{
    for (const Entry& entry : read()) {
        if (entry.columns == columns) {
            QHash<QString, QString> fields;
            for (const auto& [column, field] : entry.pairs)
                fields.insert(column, field);
            return fields;
        }
    }
    return std::nullopt;
}

std::optional<ImportMapping> RememberedMappings::offer(const ImportMapping& automatic) const
{
    const std::optional<QHash<QString, QString>> fields = find(headerOf(automatic));
    if (!fields || fields->isEmpty())
        return std::nullopt;
    ImportMapping remembered = automatic;
    if (remembered.applyFields(*fields, ImportMapping::Pairing::Remembered))
        return std::nullopt;
    return remembered;
}

void RememberedMappings::remember(const ImportMapping& mapping)
{
    const QStringList header = headerOf(mapping);
    if (!std::all_of(header.begin(), header.end(), writable))
        return;
    Entry fresh{header, {}};
    for (int row = 0; row < mapping.rowCount(); ++row) {
        const QString field = mapping.fieldOf(row);
        if (!field.isEmpty())
            fresh.pairs.append({mapping.columnName(row), field});
    }
    QList<Entry> entries{fresh};
    for (const Entry& entry : read()) {
        if (entry.columns != header && entries.size() < MaxHeaders)
            entries.append(entry);
    }
    QStringList lines;
    for (const Entry& entry : entries) {
        lines.append((QStringList{HeaderMark} + entry.columns).join(u'\t'));
        for (const auto& [column, field] : entry.pairs)
            lines.append(u'\t' + column + u'\t' + field);
    }
    GbkText::writeLines(m_appDir.path(FileName), lines);
}

} // namespace zorvex
