#pragma once

#include <QAbstractTableModel>

namespace zorvex {

class Dataset;

// A grid model over a Dataset. The dataset holds the row keys, so the row count is known at once
// and any row (the last one too) is reached without reading the rows between; values come from
// the dataset's pages of 1000, fetched the first time a row of that page is shown.
class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetTableModel(Dataset& dataset, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Dataset& dataset() { return m_dataset; }

private:
    void reset();

    Dataset& m_dataset;
    int m_rows = 0;
    int m_columns = 0;
};

} // namespace zorvex
