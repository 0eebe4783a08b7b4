/*
 * Stores a grid's columns as GBK text, one line per column with five tab-separated parts: field,
 * width, title, visible flag and alignment word. read turns a file back into columns, write
 * produces the same form, defaults makes one visible, left-aligned column per field with width 0,
 * and firstUnknownColumn finds a column whose field is not among the given names.
 */
#include "pages/grid_layout.h"

#include "common/error.h"
#include "common/gbk_text_file.h"

#include <QFileInfo>

namespace zorvex::GridLayout {

namespace {

constexpr int PartCount = 5;

QString alignmentText(ColumnAlignment alignment)
{
    switch (alignment) {
    case ColumnAlignment::Left: return QStringLiteral("left");
    case ColumnAlignment::Center: return QStringLiteral("center");
    case ColumnAlignment::Right: return QStringLiteral("right");
    }
    return QStringLiteral("left");
}

ColumnAlignment alignmentFromText(const QString& text)
{
    if (text == QLatin1String("center"))
        return ColumnAlignment::Center;
    if (text == QLatin1String("right"))
        return ColumnAlignment::Right;
    return ColumnAlignment::Left;
}

// Tabs and line ends would break the line structure; they never belong in a title or name.
QString clean(QString text)
{
    text.replace(u'\t', u' ');
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

GridColumns defaults(const QStringList& fieldNames)
{
    GridColumns columns;
    for (const QString& name : fieldNames)
        columns.append(GridColumn{name, 0, name, true, ColumnAlignment::Left});
    return columns;
}

std::optional<GridColumns> read(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QStringList lines;
    try {
        lines = GbkText::readLines(path);
    } catch (const Error&) {
        return std::nullopt;
    }
    GridColumns columns;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList parts = line.split(u'\t');
        // A line with another part count rejects the whole file, not just that line.
        if (parts.size() != PartCount)
            return std::nullopt;
        GridColumn column;
        column.field = parts[0].trimmed();
        // An empty field name skips only this line.
        if (column.field.isEmpty())
            continue;
        bool ok = false;
        const int width = parts[1].trimmed().toInt(&ok);
        column.width = ok && width > 0 ? width : 0;
        // The title is not trimmed, so its spaces are kept; an empty one falls back to the field
        // name.
        column.title = parts[2].isEmpty() ? column.field : parts[2];
        // Anything but 0 counts as visible, and an unknown alignment word reads as left.
        column.visible = parts[3].trimmed() != QLatin1String("0");
        column.alignment = alignmentFromText(parts[4].trimmed());
        columns.append(column);
    }
    if (columns.isEmpty())
        return std::nullopt;
    return columns;
}

void write(const QString& path, const GridColumns& columns)
{
    QStringList lines;
    for (const GridColumn& c : columns) {
        // A negative width is written as 0, and the field and title pass through clean so they
        // stay within one tab-separated line.
        lines.append(QStringList{clean(c.field), QString::number(qMax(0, c.width)), clean(c.title),
                                 c.visible ? QStringLiteral("1") : QStringLiteral("0"), alignmentText(c.alignment)}
                         .join(u'\t'));
    }
    GbkText::writeLines(path, lines);
}

int firstUnknownColumn(const GridColumns& columns, const QStringList& fieldNames)
{
    for (int i = 0; i < columns.size(); ++i) {
        // Letter case is ignored; -1 means every column names a known field.
        if (!fieldNames.contains(columns[i].field, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace zorvex::GridLayout
