/*
 * Serves a Dataset as a flat table: one row per record, plus one row at the end while the dataset
 * is inserting. The constructor wires the dataset's signals, so a new row set resets the model, an
 * updated row repaints and a state change adds or drops the insert row. data() answers from memory
 * and otherwise queues the row's page for loadWantedPages. setData writes through the dataset at
 * once.
 */
#include "pages/dataset_table_model.h"

#include "common/error.h"
#include "pages/column_sizing.h"
#include "storage/dataset.h"

namespace zorvex {

namespace {

Qt::Alignment toQt(ColumnAlignment alignment)
{
    switch (alignment) {
    case ColumnAlignment::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case ColumnAlignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case ColumnAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

DatasetTableModel::DatasetTableModel(Dataset& dataset, QObject* parent)
    : QAbstractTableModel(parent), m_dataset(dataset)
{
    connect(&m_dataset, &Dataset::rowsChanged, this, &DatasetTableModel::reset);
    connect(&m_dataset, &Dataset::rowUpdated, this, [this](int row) {
        // Updates for rows outside the current count are dropped, and with no columns there is no
        // last column to name.
        if (row >= 0 && row < m_rows && !m_columns.isEmpty())
            Q_EMIT dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    });
    connect(&m_dataset, &Dataset::stateChanged, this, &DatasetTableModel::followInsert);
    reset();
}

void DatasetTableModel::followInsert()
{
    const bool inserting = m_dataset.state() == Dataset::State::Insert;
    // Repeated stateChanged signals with no real change add or remove nothing, so at most one
    // extra row ever exists.
    if (inserting == m_insertRow)
        return;
    if (inserting) {
        // The insert row sits at index m_rows, just past the last record; the flag flips between
        // begin and end so views see counts that match the notification.
        beginInsertRows({}, m_rows, m_rows);
        m_insertRow = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, m_rows, m_rows);
        m_insertRow = false;
        endRemoveRows();
    }
}

void DatasetTableModel::reset()
{
    beginResetModel();
    m_wantedPages.clear();
    m_rows = m_dataset.isOpen() ? m_dataset.recordCount() : 0;
    m_insertRow = m_dataset.state() == Dataset::State::Insert;
    bool changed = false;
    if (m_dataset.isOpen()) {
        const QStringList names = m_dataset.fieldNames();
        // Columns are rebuilt only when the field names differ, so reopening with the same fields
        // keeps the user's layout; a closed dataset keeps the last names and columns with zero
        // rows.
        changed = names != m_fieldNames;
        if (changed) {
            m_fieldNames = names;
            m_columns = GridLayout::defaults(names);
        }
    }
    resolveFields();
    endResetModel();
    if (changed)
        Q_EMIT fieldsChanged();
}

void DatasetTableModel::resolveFields()
{
    // Field lookup by name happens once per layout change rather than for each painted cell; a
    // column naming no field gets -1.
    m_fieldOf.clear();
    for (const GridColumn& column : m_columns)
        m_fieldOf.append(indexOfField(m_dataset.fields(), column.field));
}

void DatasetTableModel::setColumns(const GridColumns& columns)
{
    beginResetModel();
    m_columns = columns;
    resolveFields();
    endResetModel();
}

void DatasetTableModel::setDefaultColumns()
{
    setColumns(GridLayout::defaults(m_dataset.isOpen() ? m_dataset.fieldNames() : m_fieldNames));
}

void DatasetTableModel::setColumnWidth(int column, int width)
{
    if (column >= 0 && column < m_columns.size())
        m_columns[column].width = width;
}

void DatasetTableModel::setAlignment(int column, ColumnAlignment alignment)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].alignment = alignment;
    // Only the alignment role of that one column is announced; with no records there is nothing to
    // repaint, and the insert row is left out of the range.
    if (m_rows > 0)
        Q_EMIT dataChanged(index(0, column), index(m_rows - 1, column), {Qt::TextAlignmentRole});
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows + (m_insertRow ? 1 : 0);
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(toQt(m_columns[index.column()].alignment));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const int field = m_fieldOf.value(index.column(), -1);
    if (field < 0)
        return {};
    const int row = index.row();
    QVariant value;
    // The insert row and the row under edit come from the dataset's buffer, so unsaved typing is
    // what shows.
    if (row == insertRow()) {
        value = m_dataset.value(field);
    } else if (row == m_dataset.currentRow() && m_dataset.state() == Dataset::State::Edit) {
        value = m_dataset.value(field);
    } else if (m_dataset.isRowLoaded(row) || role == Qt::EditRole) {
        // An editor reads its row at once: it must never start from an empty value.
        try {
            value = m_dataset.rowValues(row).value(field);
        } catch (const Error&) {
            return {};
        }
    } else {
        // Example: with pages of 1000, row 2345 asks for page 2; many cells of one page add it
        // once, as the set ignores duplicates.
        m_wantedPages.insert(row / Dataset::PageSize);
        // One queued call at a time; const_cast is needed because data() is const, and the call
        // runs later from the event loop.
        if (!m_loadQueued) {
            m_loadQueued = true;
            QMetaObject::invokeMethod(const_cast<DatasetTableModel*>(this), &DatasetTableModel::loadWantedPages,
                                      Qt::QueuedConnection);
        }
        return {};
    }
    return role == Qt::DisplayRole ? QVariant(ColumnSizing::cellText(value)) : value;
}

void DatasetTableModel::loadWantedPages()
{
    // The flag is cleared and the set swapped out first, so pages wanted while this runs start a
    // new queued call.
    m_loadQueued = false;
    const QSet<int> pages = std::exchange(m_wantedPages, {});
    const int lastColumn = int(m_columns.size()) - 1;
    for (int page : pages) {
        const int first = page * Dataset::PageSize;
        // A page past the end, after the row count shrank, or a model without columns has nothing
        // to announce.
        if (first >= m_rows || lastColumn < 0)
            continue;
        try {
            m_dataset.rowValues(first);
            m_readFailureReported = false;
        } catch (const Error& e) {
            // The rows stay empty and the next repaint asks again; the user hears of it once.
            if (!m_readFailureReported) {
                m_readFailureReported = true;
                Q_EMIT readFailed(e.message());
            }
            continue;
        }
        // Example: 2500 rows and page 2 give first 2000 and last 2499, not 2999.
        const int last = qMin(m_rows, first + Dataset::PageSize) - 1;
        Q_EMIT dataChanged(index(first, 0), index(last, lastColumn), {Qt::DisplayRole, Qt::EditRole});
    }
}

bool DatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int field = m_fieldOf.value(index.column(), -1);
    if (index.row() == insertRow()) {
        // The record being added takes the value into its buffer; 保存 or leaving the row saves it.
        // An editor closed while its row goes away (取消) brings nothing.
        if (field < 0 || m_dataset.state() != Dataset::State::Insert)
            return false;
        // An editor closed over an empty cell hands back empty text: nothing was typed.
        const QVariant current = m_dataset.value(field);
        const auto blank = [](const QVariant& v) { return v.isNull() || v.toString().isEmpty(); };
        // Returning true without writing keeps an unchanged or still-empty cell out of the insert
        // buffer.
        if (value == current || (blank(value) && blank(current)))
            return true;
        m_dataset.setValue(field, value);
        Q_EMIT dataChanged(index, index);
        return true;
    }
    try {
        // Moving first posts any pending insert or edit, so the value lands on this row.
        m_dataset.moveToRow(index.row());
        m_dataset.edit();
        m_dataset.setValue(field, value);
        m_dataset.post();
    } catch (const Error& e) {
        // Repainting the whole row makes views read it again from the dataset after the failed
        // step.
        Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), int(m_columns.size()) - 1));
        Q_EMIT postFailed(e.message());
        return false;
    }
    return true;
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_columns[section].title;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(toQt(m_columns[section].alignment));
        return {};
    }
    // Record rows are numbered from 1; the insert row, at index m_rows, falls past this range to
    // the marker below.
    if (role == Qt::DisplayRole && section >= 0 && section < m_rows)
        return section + 1;
    // The record being added is marked as new until it is saved.
    if (role == Qt::DisplayRole && section == insertRow())
        return QStringLiteral("*");
    return {};
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The record being added is typed in place on every page, the senders' too.
    const bool editable = m_editable || index.row() == insertRow();
    // All must hold: page permission or the insert row, not read-only, not a view, and a column
    // bound to a field.
    if (index.isValid() && editable && !m_readOnly && !m_dataset.isView() && m_fieldOf.value(index.column(), -1) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace zorvex
