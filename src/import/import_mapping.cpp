/*
 * Pairs a file's columns, kept as rows, with order-table items through text boxes. Each box holds
 * a 1-based item number or "0" for not imported, and a Pairing records how it was set. The
 * constructor fills the boxes by name, then by synonym rules, then by position. setBox and
 * applyFields change them afterwards. refusal checks the boxes and assignments turns them into
 * column–item pairs. Columns beyond MaxColumns and items beyond MaxItems are set aside as left out
 * and never get a row or number.
 */
#include "import/import_mapping.h"

#include <QMap>

#include <algorithm>

namespace zorvex {

namespace {

// Only the first case-insensitive match is removed; a missing name changes nothing.
void removeOnce(QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
            names.removeAt(i);
            return;
        }
    }
}

// Returns the first case-insensitive match, so with duplicate names only the first is ever found.
// Returns -1 when there is none.
int indexIgnoringCase(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

} // namespace

QStringList ImportMapping::standardItems(const QStringList& orderFields)
{
    // Item numbers are positions in this list, not in orderFields.
    QStringList items = orderFields;
    removeOnce(items, QStringLiteral("ID"));
    removeOnce(items, QStringLiteral("ADODataSet7"));
    return items;
}

ImportMapping::ImportMapping(const QStringList& orderFields, const QStringList& columns, const ColumnSynonyms& synonyms)
{
    const QStringList all = standardItems(orderFields);
    m_items = all.mid(0, MaxItems);
    m_leftOutItems = all.mid(MaxItems);
    m_columns = columns.mid(0, MaxColumns);
    m_leftOutColumns = columns.mid(MaxColumns);

    const int rows = rowCount();
    QList<bool> itemTaken(m_items.size(), false);
    // Every box starts as "0" with Pairing::None.
    m_boxes = QStringList(rows, QStringLiteral("0"));
    m_pairing = QList<Pairing>(rows, Pairing::None);
    bool anyPaired = false;
    const auto pair = [&](int row, int item, Pairing how) {
        m_boxes[row] = QString::number(item + 1);
        m_pairing[row] = how;
        itemTaken[item] = true;
        anyPaired = true;
    };
    for (int row = 0; row < rows; ++row) {
        // An empty column name is never paired. This pass does not check itemTaken, so two columns
        // with the same name both get that item; assignments later keeps the later one.
        const int item = m_columns[row].isEmpty() ? -1 : indexIgnoringCase(m_items, m_columns[row]);
        if (item >= 0)
            pair(row, item, Pairing::Name);
    }
    for (const ColumnSynonyms::Rule& rule : synonyms.rules()) {
        const int row = indexIgnoringCase(m_columns, rule.column);
        const int item = indexIgnoringCase(m_items, rule.field);
        // A rule applies only to the first column of its name, and only when that column is still
        // unpaired and the item is still free.
        if (row >= 0 && item >= 0 && m_pairing[row] == Pairing::None && !itemTaken[item])
            pair(row, item, Pairing::Synonym);
    }
    // Positions are guessed only for a file none of whose names is known: one known name shows
    // the columns are not in the order table's order, and a guess would store text in a wrong field.
    if (anyPaired)
        return;
    // Row n gets item n + 1 up to the shorter list: with 5 columns and 3 items, rows 0–2 get 1–3
    // and rows 3–4 stay "0".
    for (int row = 0; row < rows && row < m_items.size(); ++row) {
        m_boxes[row] = QString::number(row + 1);
        m_pairing[row] = Pairing::Position;
    }
}

void ImportMapping::setBox(int row, const QString& text, Pairing how)
{
    // The text is not checked here; refusal judges it later.
    m_boxes[row] = text;
    m_pairing[row] = how;
}

QString ImportMapping::pairingText(Pairing pairing)
{
    switch (pairing) {
    case Pairing::None: return QStringLiteral("不导入");
    case Pairing::Name: return QStringLiteral("同名");
    case Pairing::Synonym: return QStringLiteral("同义列名");
    case Pairing::Position: return QStringLiteral("按位置猜测");
    case Pairing::Remembered: return QStringLiteral("上次的对应关系");
    case Pairing::File: return QStringLiteral("对应文件");
    case Pairing::Hand: return QStringLiteral("手工填写");
    }
    return {};
}

QString ImportMapping::fieldOf(int row) const
{
    const std::optional<int> item = itemNumber(m_boxes.at(row));
    // A box of "0" or invalid text gives an empty field.
    return item && *item > 0 ? m_items.at(*item - 1) : QString();
}

QHash<QString, QString> ImportMapping::pairedFields() const
{
    QHash<QString, QString> fields;
    for (int row = 0; row < rowCount(); ++row) {
        const QString field = fieldOf(row);
        if (!field.isEmpty())
            fields.insert(m_columns[row], field);
    }
    return fields;
}

std::optional<QString> ImportMapping::applyFields(const QHash<QString, QString>& fieldOfColumn, Pairing how)
{
    // Columns not named in the map become "0".
    QStringList boxes(rowCount(), QStringLiteral("0"));
    for (auto it = fieldOfColumn.cbegin(); it != fieldOfColumn.cend(); ++it) {
        const int row = indexIgnoringCase(m_columns, it.key());
        // Returns the unknown column name, or the unknown field below. Nothing has changed yet,
        // since m_boxes is replaced only at the end.
        if (row < 0)
            return it.key();
        const int item = indexIgnoringCase(m_items, it.value());
        if (item < 0)
            return it.value();
        boxes[row] = QString::number(item + 1);
    }
    for (int row = 0; row < rowCount(); ++row) {
        // A box that changed takes `how`, and so do Position and Hand rows even when unchanged. An
        // unchanged Name or Synonym row keeps its kind.
        if (boxes[row] != m_boxes[row] || m_pairing[row] == Pairing::Position || m_pairing[row] == Pairing::Hand)
            m_pairing[row] = boxes[row] == u"0" ? Pairing::None : how;
    }
    m_boxes = boxes;
    return std::nullopt;
}

std::optional<int> ImportMapping::itemNumber(const QString& box) const
{
    bool ok = false;
    const int number = box.toInt(&ok);
    // Only plain digits: "+1", " 1" or "1 " are not item numbers.
    if (!ok || box.isEmpty() || !std::all_of(box.begin(), box.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        return std::nullopt;
    // 0 is allowed (not imported) and so are 1 to the item count; leading zeros pass, as "007" is
    // 7.
    if (number < 0 || number > m_items.size())
        return std::nullopt;
    return number;
}

std::optional<QString> ImportMapping::refusal() const
{
    // "00" leaves a column out as "0" does; a mapping of nothing would append empty records.
    if (std::all_of(m_boxes.begin(), m_boxes.end(), [this](const QString& b) { return itemNumber(b) == 0; }))
        return NothingMappedMessage;
    for (int row = 0; row < rowCount(); ++row) {
        // Only the first invalid box is reported.
        if (!itemNumber(m_boxes[row]))
            return QStringLiteral("导入数据项目“%1”的对应号“%2”不对：请填 0（不导入）或左边数据库标准项目的序号 1 到 %3。")
                .arg(m_columns[row], m_boxes[row])
                .arg(m_items.size());
    }
    return std::nullopt;
}

QList<ImportMapping::Assignment> ImportMapping::assignments() const
{
    // Keyed by item: if rows 2 and 5 both hold "4", item 4 comes from row 5.
    QMap<int, int> columnOfItem; // rows are applied in ascending order: the highest row wins
    for (int row = 0; row < rowCount(); ++row) {
        const std::optional<int> item = itemNumber(m_boxes[row]);
        if (item && *item > 0)
            columnOfItem[*item] = row;
    }
    QList<Assignment> result;
    for (auto it = columnOfItem.cbegin(); it != columnOfItem.cend(); ++it)
        result.append({it.value(), it.key()});
    // Each row keeps at most one item, so the columns are distinct and the sort fully orders the
    // list.
    std::sort(result.begin(), result.end(), [](const Assignment& a, const Assignment& b) { return a.column < b.column; });
    return result;
}

} // namespace zorvex
