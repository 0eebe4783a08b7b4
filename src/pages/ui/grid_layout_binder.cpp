/*
 * Keeps a RecordGrid's horizontal header and a DatasetTableModel's column list in step, and reads
 * and writes that list to the layout file at m_path. The model's columns are the stored state.
 * applyToView pushes their widths and visibility to the header, a resize by the user goes back
 * into the model, and takeWidthsFromView copies the header's widths before sizing or saving.
 * m_applying marks the header changes made by applyToView, so they are not echoed back into the
 * model.
 */
#include "pages/ui/grid_layout_binder.h"

#include "pages/column_sizing.h"
#include "pages/dataset_table_model.h"
#include "pages/ui/record_grid.h"
#include "storage/dataset.h"

#include <QFile>
#include <QHeaderView>

namespace zorvex {

GridLayoutBinder::GridLayoutBinder(DatasetTableModel& model, RecordGrid& grid, QString path, QObject* parent)
    : QObject(parent), m_model(model), m_grid(grid), m_path(std::move(path))
{
    // A reset gives the header default sizes; the columns keep theirs and are put back.
    connect(&m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_applying = true; });
    connect(&m_model, &QAbstractItemModel::modelReset, this, &GridLayoutBinder::applyToView);
    connect(m_grid.horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (!m_applying)
            m_model.setColumnWidth(column, size);
    });
    applyToView();
}

void GridLayoutBinder::applyToView()
{
    m_applying = true;
    QHeaderView* header = m_grid.horizontalHeader();
    const GridColumns& columns = m_model.columns();
    for (int i = 0; i < columns.size(); ++i) {
        // A width of 0 or less means the header's default section size.
        header->resizeSection(i, columns[i].width > 0 ? columns[i].width : header->defaultSectionSize());
        header->setSectionHidden(i, !columns[i].visible);
    }
    m_applying = false;
}

void GridLayoutBinder::takeWidthsFromView()
{
    const QHeaderView* header = m_grid.horizontalHeader();
    for (int i = 0; i < m_model.columnCount(); ++i) {
        // Hidden columns keep the width already stored for them.
        if (!header->isSectionHidden(i))
            m_model.setColumnWidth(i, header->sectionSize(i));
    }
}

GridLayoutBinder::LoadResult GridLayoutBinder::load(bool checkFields)
{
    if (!QFile::exists(m_path))
        return LoadResult::NoFile;
    std::optional<GridColumns> columns = GridLayout::read(m_path);
    const QStringList fields = m_model.dataset().fieldNames();
    // Without field checking, unknown columns are dropped one at a time until none remain; with
    // checking, a single unknown column rejects the whole file.
    if (columns && !checkFields) {
        int unknown;
        while ((unknown = GridLayout::firstUnknownColumn(*columns, fields)) >= 0)
            columns->removeAt(unknown);
    }
    // A file that can't be read, ends up empty, or still names an unknown field falls back to the
    // default columns.
    if (!columns || columns->isEmpty() || GridLayout::firstUnknownColumn(*columns, fields) >= 0) {
        m_model.setDefaultColumns();
        return LoadResult::Ignored;
    }
    m_model.setColumns(*columns);
    return LoadResult::Loaded;
}

void GridLayoutBinder::sizeColumns(int dataAreaWidth)
{
    // A model with no columns has nothing to size.
    if (m_model.columnCount() == 0)
        return;
    takeWidthsFromView();
    GridColumns columns = m_model.columns();
    ColumnSizing::sizeColumns(columns, m_model.dataset(), dataAreaWidth);
    m_model.setColumns(columns);
}

void GridLayoutBinder::save()
{
    if (m_model.columnCount() == 0)
        return;
    takeWidthsFromView();
    GridLayout::write(m_path, m_model.columns());
}

void GridLayoutBinder::remove()
{
    if (QFile::exists(m_path))
        QFile::remove(m_path);
    m_model.setDefaultColumns();
}

void GridLayoutBinder::setAlignment(int column, ColumnAlignment alignment)
{
    m_model.setAlignment(column, alignment);
}

} // namespace zorvex
