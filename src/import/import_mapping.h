#pragma once

#include "import/column_synonyms.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zorvex {

// Which column of a CSV table goes into which field of the order table.
//
// Standard items are the order table's fields in field order, without one "ID" and one
// "ADODataSet7" (letter case ignored), numbered from 1, at most MaxItems. Import rows are the
// table's columns, at most MaxColumns; later columns are left out and named. Each row has a
// box: "0" leaves the column out, k writes it into item k.
//
// The automatic pairing gives a column the number of the item with its name (letter case
// ignored), then pairs the marketplace's known column names through the synonym rules, each
// item taking one column at most. When neither pairs any column, each column is guessed to be
// the item at its own position (where that item exists); otherwise unpaired columns stay "0".
// Each row records how it was paired, so the window can mark synonyms and guesses.
class ImportMapping {
public:
    enum class Pairing { None, Name, Synonym, Position, Remembered, File, Hand };

    static constexpr int MaxItems = 120;
    static constexpr int MaxColumns = 60;
    static inline const QString NothingMappedMessage =
        QStringLiteral("导入数据项目没有填写对应号码！\r在对应号中填入左边的数据库标准项目中的项目名称前面的序号");

    // The standard items for an order table with these fields (all of them, before the cap).
    static QStringList standardItems(const QStringList& orderFields);

    ImportMapping() = default;
    // Builds the rows for `columns` and runs the automatic pairing.
    ImportMapping(const QStringList& orderFields, const QStringList& columns, const ColumnSynonyms& synonyms = {});

    const QStringList& items() const { return m_items; }
    // Items past MaxItems: an order table that wide cannot offer them.
    const QStringList& leftOutItems() const { return m_leftOutItems; }

    int rowCount() const { return int(m_columns.size()); }
    const QString& columnName(int row) const { return m_columns.at(row); }
    // Columns past MaxColumns, never shown nor imported.
    const QStringList& leftOutColumns() const { return m_leftOutColumns; }

    const QString& box(int row) const { return m_boxes.at(row); }
    Pairing pairing(int row) const { return m_pairing.at(row); }
    bool isGuessed(int row) const { return m_pairing.at(row) == Pairing::Position; }
    // How a row was paired, in words: "同名", "同义列名", "按位置猜测" …
    static QString pairingText(Pairing pairing);
    // The item a row's box names, empty for "0" or a box naming no item.
    QString fieldOf(int row) const;
    // Column name → field for every paired row (what a remembered mapping keeps).
    QHash<QString, QString> pairedFields() const;
    // Pairs each column named in `fieldOfColumn` with its field and every other column with
    // nothing, marking changed rows `how`; a row left as it was keeps its mark. Returns the
    // name of a field that is no item (or a column that is no row), leaving the mapping as it
    // was; nullopt when applied.
    std::optional<QString> applyFields(const QHash<QString, QString>& fieldOfColumn, Pairing how);
    // A number typed by hand (the row is no longer a guess), or given a row by another pairing.
    void setBox(int row, const QString& text, Pairing how = Pairing::Hand);

    // Why the import may not start: every box "0", or a box holding neither "0" nor an existing
    // item's number (naming the column). nullopt when it may.
    std::optional<QString> refusal() const;

    // What the import writes, for a mapping without refusal: one entry per target item, the
    // highest row winning when several rows carry the same number, in ascending column order.
    struct Assignment {
        int column = 0; // 0-based
        int item = 0;   // 1-based
    };
    QList<Assignment> assignments() const;

private:
    std::optional<int> itemNumber(const QString& box) const;

    QStringList m_items;
    QStringList m_leftOutItems;
    QStringList m_columns;
    QStringList m_leftOutColumns;
    QStringList m_boxes;
    QList<Pairing> m_pairing;
};

} // namespace zorvex
