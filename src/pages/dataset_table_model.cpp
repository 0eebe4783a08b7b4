#include "pages/dataset_table_model.h"

#include "storage/dataset.h"

namespace zorvex {

DatasetTableModel::DatasetTableModel(Dataset& dataset, QObject* parent)
    : QAbstractTableModel(parent), m_dataset(dataset)
{
    connect(&m_dataset, &Dataset::rowsChanged, this, &DatasetTableModel::reset);
    connect(&m_dataset, &Dataset::rowUpdated, this, [this](int row) {
        if (row >= 0 && row < m_rows && m_columns > 0)
            Q_EMIT dataChanged(index(row, 0), index(row, m_columns - 1));
    });
    reset();
}

void DatasetTableModel::reset()
{
    beginResetModel();
    m_rows = m_dataset.isOpen() ? m_dataset.recordCount() : 0;
    m_columns = m_dataset.isOpen() ? int(m_dataset.fields().size()) : 0;
    endResetModel();
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const bool editingThisRow = index.row() == m_dataset.currentRow()
        && (m_dataset.state() == Dataset::State::Edit);
    if (editingThisRow)
        return m_dataset.value(index.column());
    return m_dataset.rowValues(index.row()).value(index.column());
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_columns ? m_dataset.fields().at(section).name : QVariant();
    return section + 1;
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index);
}

} // namespace zorvex
