#pragma once

#include <QString>
#include <QStringList>

namespace zorvex {

// The two lists of the field-order dialog "定义显示的编辑字段数量和顺序": every field of the
// page's table on the left, the fields the entry panel shows, in order, on the right. Each
// command says which right entry is selected afterwards, or the message to show instead.
class FieldOrderList {
public:
    static inline const QString NoLeftSelection = QStringLiteral("请在左边列表中选择一个字段！");
    static inline const QString NoRightSelection = QStringLiteral("请在右边的列表中选择一个字段！");

    struct Outcome {
        QString message;   // shown when the command could not act
        int selected = -1; // right row selected afterwards, -1 for none
    };

    void setAll(const QStringList& fields) { m_all = fields; }
    void setChosen(const QStringList& fields) { m_chosen = fields; }
    const QStringList& all() const { return m_all; }
    const QStringList& chosen() const { return m_chosen; }

    // 添加: the left row `leftRow` joins the end of the right list unless it is there already.
    Outcome add(int leftRow, int rightSelected);
    // 全选: the right list becomes a copy of the left one.
    void chooseAll() { m_chosen = m_all; }
    // 上移 and 下移 keep the moved entry selected; 下移 on the last entry does nothing.
    Outcome moveUp(int row);
    Outcome moveDown(int row);
    // 删除 removes the selected entry; 全删除 empties the list.
    Outcome remove(int row);
    void clear() { m_chosen.clear(); }

private:
    bool isChosenRow(int row) const { return row >= 0 && row < m_chosen.size(); }

    QStringList m_all;
    QStringList m_chosen;
};

} // namespace zorvex
