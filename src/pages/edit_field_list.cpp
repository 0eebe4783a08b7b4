/*
 * Locates, reads, writes and applies the per-page list of entry-panel field names kept as GBK
 * lines; arrange matches the listed names against the table's fields.
 */
#include "pages/edit_field_list.h"

#include "common/error.h"
#include "common/gbk_text_file.h"

#include <QFileInfo>

namespace zorvex::EditFieldList {

QString fileFor(PageKind kind)
{
    return kind == PageKind::Senders ? QStringLiteral("set/FxrFieldList.dat") : QStringLiteral("set/khzlFieldList.dat");
}

QStringList read(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    QStringList names;
    try {
        for (const QString& line : GbkText::readLines(path)) {
            if (!line.isEmpty())
                names.append(line);
        }
    } catch (const Error&) {
        return {};
    }
    return names;
}

void write(const QString& path, const QStringList& names)
{
    GbkText::writeLines(path, names);
}

FieldList arrange(const FieldList& tableFields, const QStringList& listed)
{
    FieldList kept;
    QList<int> taken;
    for (const QString& name : listed) {
        const int index = indexOfField(tableFields, name);
        // A name missing from the table, or a second name matching a field already taken, is
        // skipped, so a duplicate keeps its first position.
        if (index < 0 || taken.contains(index))
            continue;
        taken.append(index);
        kept.append(tableFields[index]);
    }
    return kept.isEmpty() ? tableFields : kept;
}

} // namespace zorvex::EditFieldList
