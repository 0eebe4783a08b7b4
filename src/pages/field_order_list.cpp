/*
 * Edits the right-hand list of FieldOrderList: each command checks its row, changes m_chosen and
 * returns either the message for a bad selection or the right row to select next.
 */
#include "pages/field_order_list.h"

namespace zorvex {

FieldOrderList::Outcome FieldOrderList::add(int leftRow, int rightSelected)
{
    if (leftRow < 0 || leftRow >= m_all.size())
        return {NoLeftSelection, rightSelected};
    // A field already chosen is not added twice, and the previous right selection stays.
    if (!m_chosen.contains(m_all[leftRow]))
        m_chosen.append(m_all[leftRow]);
    return {QString(), rightSelected};
}

FieldOrderList::Outcome FieldOrderList::moveUp(int row)
{
    // Row 0 cannot move up and gets the same message as no selection.
    if (!isChosenRow(row) || row == 0)
        return {NoRightSelection, row};
    m_chosen.move(row, row - 1);
    return {QString(), row - 1};
}

FieldOrderList::Outcome FieldOrderList::moveDown(int row)
{
    if (!isChosenRow(row))
        return {NoRightSelection, row};
    if (row == m_chosen.size() - 1)
        return {QString(), row};
    m_chosen.move(row, row + 1);
    return {QString(), row + 1};
}

FieldOrderList::Outcome FieldOrderList::remove(int row)
{
    if (!isChosenRow(row))
        return {NoRightSelection, row};
    m_chosen.removeAt(row);
    return {QString(), -1};
}

} // namespace zorvex
