#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zorvex {

enum class ColumnAlignment { Left, Center, Right };

// One grid column: the field it shows, its width in pixels (0: the grid's default width), its
// title, whether it is shown and how its text is aligned.
struct GridColumn {
    QString field;
    int width = 0;
    QString title;
    bool visible = true;
    ColumnAlignment alignment = ColumnAlignment::Left;

    bool operator==(const GridColumn&) const = default;
};

using GridColumns = QList<GridColumn>;

// A grid layout file (set/DBGrid1.dat .. set/DBGrid4.dat): one GBK line per column in grid order,
// CR LF ends, fields separated by tabs: field, width, title, visible (1/0), alignment
// (left/center/right).
namespace GridLayout {

// One column per field, in table order, titled by the field name.
GridColumns defaults(const QStringList& fieldNames);

// The columns of the file; nullopt when it is missing, unreadable or in another format (a file
// from an older program), which the caller treats as "no layout". Within a line of our format,
// a part that cannot be read falls back to its default (width 0, title = field, shown, left).
std::optional<GridColumns> read(const QString& path);
// Writes the file anew, whole. Throws Error when it cannot be written.
void write(const QString& path, const GridColumns& columns);

// The first column naming a field outside `fieldNames` (letter case ignored), or -1.
int firstUnknownColumn(const GridColumns& columns, const QStringList& fieldNames);

} // namespace GridLayout

} // namespace zorvex
