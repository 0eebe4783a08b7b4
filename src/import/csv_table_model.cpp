/*
 * A read-only Qt table model over a borrowed CsvTable. setTable resets the model and caps the
 * columns, and data and headerData read straight from the table's rows and column names.
 */
#include "import/csv_table_model.h"

namespace zorvex {

void CsvTableModel::setTable(const CsvTable* table, int columnLimit)
{
    beginResetModel();
    m_table = table;
    // With no table there are zero columns. A 40-column table with a limit of 30 shows 30.
    m_columns = table ? qMin(int(table->columns.size()), columnLimit) : 0;
    endResetModel();
}

int CsvTableModel::rowCount(const QModelIndex& parent) const
{
    // The model is flat: a valid parent has no rows.
    return parent.isValid() || !m_table ? 0 : m_table->rowCount();
}

int CsvTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant CsvTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_table || !index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // Each row has one cell per column, so any index below m_columns exists.
    return m_table->rows.at(index.row()).at(index.column());
}

QVariant CsvTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_table)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_columns ? QVariant(m_table->columns.at(section)) : QVariant();
    // Row headings count from 1.
    return section + 1;
}

} // namespace zorvex
