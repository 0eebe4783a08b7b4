#pragma once

#include "pages/grid_layout.h"

#include <QObject>

namespace zorvex {

class DatasetTableModel;
class RecordGrid;

// Keeps a grid's columns, its view and its layout file in step: loads and checks the file,
// applies widths and hidden columns to the view after every reset, writes the file and deletes it.
class GridLayoutBinder : public QObject {
    Q_OBJECT
public:
    // `path` is the absolute path of the page's layout file.
    GridLayoutBinder(DatasetTableModel& model, RecordGrid& grid, QString path, QObject* parent = nullptr);

    const QString& path() const { return m_path; }

    enum class LoadResult { NoFile, Loaded, Ignored };
    // Loads the file when it exists. An unreadable file or one in another format is ignored and
    // the grid takes its default columns, without a message. With `checkFields`, a file naming a
    // field the dataset lacks is ignored as a whole; without, only those columns are left out.
    LoadResult load(bool checkFields);
    // The orders sizing rule over the current record.
    void sizeColumns(int dataAreaWidth);
    // Writes the file when the grid has columns (widths as shown). Throws Error.
    void save();
    // Deletes the file and returns the grid to one column per field.
    void remove();
    void setAlignment(int column, ColumnAlignment alignment);

private:
    void applyToView();
    void takeWidthsFromView();

    DatasetTableModel& m_model;
    RecordGrid& m_grid;
    QString m_path;
    bool m_applying = false;
};

} // namespace zorvex
