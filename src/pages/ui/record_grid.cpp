/*
 * A QTableView for page records: whole-row selection, editing started by double-click, the edit
 * key or any typed key, fixed row heights, and the text-based RecordCellDelegate. It can commit an
 * open editor on request, and it turns Ctrl+Delete into a signal for the page.
 */
#include "pages/ui/record_grid.h"

#include "pages/ui/record_cell_delegate.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace zorvex {

RecordGrid::RecordGrid(QWidget* parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    // Fixed row heights keep a grid of 1,600,000 rows from measuring each one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setItemDelegate(new RecordCellDelegate(this));
}

void RecordGrid::commitOpenEditor()
{
    // Nothing is open outside EditingState, so there is nothing to commit.
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // commitData comes first so the typed text reaches the model through setModelData. NoHint
        // closes the editor without moving to another cell.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void RecordGrid::keyPressEvent(QKeyEvent* event)
{
    // Only Ctrl alone matches; Ctrl+Shift+Delete and plain Delete go to QTableView.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        event->accept();
        Q_EMIT deleteCurrentRequested();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace zorvex
