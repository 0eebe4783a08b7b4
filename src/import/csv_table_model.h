#pragma once

#include "import/csv_table.h"

#include <QAbstractTableModel>

namespace zorvex {

// The preview grid's model over a loaded CSV table: its first `columnLimit` columns, one row per
// record, column names as headings. It shows the table it is given and copies nothing.
class CsvTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CsvTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // `table` must outlive the model or the next setTable().
    void setTable(const CsvTable* table, int columnLimit);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const CsvTable* m_table = nullptr;
    int m_columns = 0;
};

} // namespace zorvex
