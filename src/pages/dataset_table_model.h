#pragma once

#include "pages/grid_layout.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QVector>

namespace zorvex {

class Dataset;

// A grid model over a Dataset. The dataset holds the row keys, so the row count is known at once
// and any row (the last one too) is reached without reading the rows between. Painting never
// waits for the database: a row whose page of 1000 is not in memory shows empty, its page is
// fetched by key from the event loop and the rows are then announced as changed.
//
// The columns are a GridLayout: any subset of the fields in any order, with titles and
// alignment; a dataset opened with other fields gets one column per field. Edits post through
// the dataset at once, so its hooks run; a rejected post reports postFailed() and keeps the
// record in edit state, the user's value on screen. A record being added shows as one more row
// at the end, editable in place: typing fills the dataset's insert buffer, and the record is
// saved or cancelled like any other edit.
class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetTableModel(Dataset& dataset, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Dataset& dataset() { return m_dataset; }
    // The row showing the record being added, -1 when none is.
    int insertRow() const { return m_insertRow ? m_rows : -1; }

    const GridColumns& columns() const { return m_columns; }
    void setColumns(const GridColumns& columns);
    void setDefaultColumns();
    // Widths follow the view without a reset.
    void setColumnWidth(int column, int width);
    void setAlignment(int column, ColumnAlignment alignment);
    QString fieldAt(int column) const { return m_columns.value(column).field; }

    // Editing in place: the page allows it (`editable`) and the program is not read-only.
    void setEditable(bool editable) { m_editable = editable; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

Q_SIGNALS:
    // The dataset came back with other fields than before; its columns are the defaults.
    void fieldsChanged();
    void postFailed(const QString& message);
    // Rows could not be read (a lost server connection): said once until a read works again;
    // the rows already read stay on screen.
    void readFailed(const QString& message);

private:
    void reset();
    // Adds or removes the row of a record being added as the dataset enters or leaves insert.
    void followInsert();
    void resolveFields();
    void loadWantedPages();

    Dataset& m_dataset;
    GridColumns m_columns;
    QVector<int> m_fieldOf; // the dataset's field index of each column, -1 when it has none
    QStringList m_fieldNames;
    int m_rows = 0;
    bool m_insertRow = false; // one more row after m_rows: the record being added
    bool m_editable = true;
    bool m_readOnly = false;
    mutable QSet<int> m_wantedPages;
    mutable bool m_loadQueued = false;
    bool m_readFailureReported = false;
};

} // namespace zorvex
