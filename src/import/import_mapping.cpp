#include "import/import_mapping.h"

#include <QMap>

#include <algorithm>

namespace zorvex {

namespace {

void removeOnce(QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
            names.removeAt(i);
            return;
        }
    }
}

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
    QStringList items = orderFields;
    removeOnce(items, QStringLiteral("ID"));
    removeOnce(items, QStringLiteral("ADODataSet7"));
    return items;
}

ImportMapping::ImportMapping(const QStringList& orderFields, const QStringList& columns)
{
    const QStringList all = standardItems(orderFields);
    m_items = all.mid(0, MaxItems);
    m_leftOutItems = all.mid(MaxItems);
    m_columns = columns.mid(0, MaxColumns);
    m_leftOutColumns = columns.mid(MaxColumns);

    const int rows = rowCount();
    QList<bool> matchedByName(m_items.size(), false);
    m_boxes = QStringList(rows, QStringLiteral("0"));
    m_guessed = QList<bool>(rows, false);
    for (int row = 0; row < rows; ++row) {
        const int item = m_columns[row].isEmpty() ? -1 : indexIgnoringCase(m_items, m_columns[row]);
        if (item >= 0) {
            m_boxes[row] = QString::number(item + 1);
            matchedByName[item] = true;
        }
    }
    // A column of unknown name is guessed to be the item at its position only when that item
    // exists and got no column by name: a guess never displaces a match.
    for (int row = 0; row < rows; ++row) {
        if (m_boxes[row] != u"0" || row >= m_items.size() || matchedByName[row])
            continue;
        m_boxes[row] = QString::number(row + 1);
        m_guessed[row] = true;
    }
}

void ImportMapping::setBox(int row, const QString& text)
{
    m_boxes[row] = text;
    m_guessed[row] = false;
}

std::optional<int> ImportMapping::itemNumber(const QString& box) const
{
    bool ok = false;
    const int number = box.toInt(&ok);
    // Only plain digits: "+1", " 1" or "1 " are not item numbers.
    if (!ok || box.isEmpty() || !std::all_of(box.begin(), box.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        return std::nullopt;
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
        if (!itemNumber(m_boxes[row]))
            return QStringLiteral("导入数据项目“%1”的对应号“%2”不对：请填 0（不导入）或左边数据库标准项目的序号 1 到 %3。")
                .arg(m_columns[row], m_boxes[row])
                .arg(m_items.size());
    }
    return std::nullopt;
}

QList<ImportMapping::Assignment> ImportMapping::assignments() const
{
    QMap<int, int> columnOfItem; // rows are applied in ascending order: the highest row wins
    for (int row = 0; row < rowCount(); ++row) {
        const std::optional<int> item = itemNumber(m_boxes[row]);
        if (item && *item > 0)
            columnOfItem[*item] = row;
    }
    QList<Assignment> result;
    for (auto it = columnOfItem.cbegin(); it != columnOfItem.cend(); ++it)
        result.append({it.value(), it.key()});
    std::sort(result.begin(), result.end(), [](const Assignment& a, const Assignment& b) { return a.column < b.column; });
    return result;
}

} // namespace zorvex
