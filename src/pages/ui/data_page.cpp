/*
 * Builds one data page of the main window: a left panel (the orders page adds a table list above
 * it) beside a button bar, a record counter and a stack holding the grid and, for pages that have
 * one, an entry panel. The grid shows the page's dataset through DatasetTableModel, and
 * GridLayoutBinder loads, saves and sizes its columns from the page's layout file. Button commands
 * go to RecordCommands and StatementCommands, wrapped so that an Error becomes a message. wireGrid
 * keeps the grid's cursor and the dataset's current row in step both ways and refreshes the
 * counter when rows or the stored count change.
 */
#include "pages/ui/data_page.h"

#include "common/error.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "pages/dataset_table_model.h"
#include "pages/pending_record.h"
#include "pages/ui/count_width.h"
#include "pages/ui/entry_panel.h"
#include "pages/ui/field_order_dialog.h"
#include "pages/ui/grid_layout_binder.h"
#include "pages/ui/record_grid.h"
#include "storage/data_module.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace zorvex {

namespace {

// A flat heading button; callers connect its click to a re-open or to a table choice.
QPushButton* heading(const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QStringLiteral("heading"));
    button->setFlat(true);
    button->setMinimumHeight(24);
    return button;
}

} // namespace

DataPage::DataPage(Kind kind, DataModule& data, Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_data(data), m_prompter(prompter), m_dataset(pageDataset(kind, data)),
      m_records(data, prompter), m_statements(data, prompter)
{
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_leftPanel = buildLeftPanel();
    splitter->addWidget(m_leftPanel);

    m_dataArea = new QWidget;
    auto* rightLayout = new QVBoxLayout(m_dataArea);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    rightLayout->addWidget(buildButtonBar());
    m_stack = new QStackedWidget;
    m_grid = new RecordGrid;
    m_model = new DatasetTableModel(m_dataset, this);
    // Senders records cannot be edited in the grid's cells.
    m_model->setEditable(kind != Kind::Senders);
    m_grid->setModel(m_model);
    // The postal page takes one row at a time, so selectedRows reports no selection there and
    // deletes act on the current record.
    m_grid->setSelectionMode(kind == Kind::Postal ? QAbstractItemView::SingleSelection
                                                  : QAbstractItemView::ExtendedSelection);
    m_layout = new GridLayoutBinder(*m_model, *m_grid, data.appDir().path(gridLayoutFile(kind)), this);
    m_stack->addWidget(m_grid);
    // Until setEntryPanel supplies the real panel, a plain placeholder widget holds its place in
    // the stack, so toggling works before the panel is built.
    if (hasEntryPanel()) {
        m_entryPanel = new QWidget;
        m_stack->addWidget(m_entryPanel);
    }
    rightLayout->addWidget(m_stack, 1);
    splitter->addWidget(m_dataArea);
    splitter->setStretchFactor(1, 1);
    // The left panel starts at LeftPanelWidth, and the data area, with stretch factor 1, takes the
    // rest and all later growth.
    splitter->setSizes({LeftPanelWidth, 1000});
    m_dataArea->setMinimumWidth(0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(splitter);
    wireGrid();
    refreshCount();
}

DataPage::~DataPage() = default;

void DataPage::wireGrid()
{
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // Only real record rows move the dataset; the insert row belongs to the record being
        // added.
        if (!current.isValid() || current.row() == m_model->insertRow())
            return;
        // Leaving a record being added for the row the cursor is on still ends the insert.
        if (current.row() == m_dataset.currentRow() && m_dataset.state() != Dataset::State::Insert)
            return;
        try {
            m_dataset.moveToRow(current.row());
        } catch (const Error& e) {
            // The pending edit could not be posted: the cursor stays on it.
            QTimer::singleShot(0, this, [this] {
                // The column is kept, floored at 0 when the grid has no current column.
                m_grid->setCurrentIndex(m_model->index(m_dataset.currentRow(), qMax(0, m_grid->currentIndex().column())));
            });
            showError(e.message());
        }
    });
    // Moves made in code (a search, a post) are mirrored onto the grid here; the same-row check in
    // the handler above stops the grid from moving the dataset back.
    connect(&m_dataset, &Dataset::scrolled, this, [this] {
        const int row = m_dataset.currentRow();
        if (row >= 0 && m_grid->currentIndex().row() != row)
            m_grid->setCurrentIndex(m_model->index(row, qMax(0, m_grid->currentIndex().column())));
        refreshCount();
    });
    connect(&m_dataset, &Dataset::rowsChanged, this, &DataPage::refreshCount);
    // New columns (or widths) reset the model; the grid's cursor goes back to the dataset's
    // record. A record being added keeps it on its own row: any other row would save it unasked.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // With a record being added, the cursor goes to insertRow(); otherwise it goes to the
        // dataset's current row. A row of -1, or a model with no columns, sets nothing.
        const int row = m_dataset.state() == Dataset::State::Insert ? m_model->insertRow() : m_dataset.currentRow();
        if (row >= 0 && m_model->columnCount() > 0)
            m_grid->setCurrentIndex(m_model->index(row, 0));
    });
    // storedCountChanged is sent for every dataset; only this page's dataset refreshes this
    // counter.
    connect(&m_data, &DataModule::storedCountChanged, this, [this](Dataset* d) {
        if (d == &m_dataset)
            refreshCount();
    });
    connect(m_model, &DatasetTableModel::postFailed, this, &DataPage::showError);
    connect(m_model, &DatasetTableModel::readFailed, this, &DataPage::showError);
    connect(m_grid, &RecordGrid::deleteCurrentRequested, this, &DataPage::deleteCurrentRecord);
    // The orders grid is laid out after each table opening; the others when their fields first
    // arrive.
    if (m_kind != Kind::Orders)
        connect(m_model, &DatasetTableModel::fieldsChanged, this, [this] { m_layout->load(false); });
}

QWidget* DataPage::buildLeftPanel()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    QPushButton* listHeading = nullptr;
    if (m_kind == Kind::Orders) {
        auto* split = new QSplitter(Qt::Vertical);
        auto* top = new QWidget;
        auto* topLayout = new QVBoxLayout(top);
        topLayout->setContentsMargins(0, 0, 0, 0);
        auto* tablesHeading = new QLabel(QStringLiteral("数据库表文件"));
        tablesHeading->setAlignment(Qt::AlignCenter);
        tablesHeading->setMinimumHeight(24);
        topLayout->addWidget(tablesHeading);
        m_tableList = new QListWidget;
        topLayout->addWidget(m_tableList);
        split->addWidget(top);
        auto* bottom = new QWidget;
        auto* bottomLayout = new QVBoxLayout(bottom);
        bottomLayout->setContentsMargins(0, 0, 0, 0);
        listHeading = heading(QStringLiteral("数据检索列表"));
        bottomLayout->addWidget(listHeading);
        bottomLayout->addStretch(1);
        // m_treeSlot keeps the layout whose last item is the stretch that setDrillTree later swaps
        // for the tree.
        m_treeSlot = bottomLayout;
        split->addWidget(bottom);
        layout->addWidget(split);
        // Clicking a table name, or the list heading, emits tableChosen with the name; opening the
        // table is left to whoever listens.
        connect(m_tableList, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { Q_EMIT tableChosen(item->text()); });
        connect(listHeading, &QPushButton::clicked, this, [this] {
            if (QListWidgetItem* item = m_tableList->currentItem())
                Q_EMIT tableChosen(item->text());
        });
    } else {
        listHeading = heading(m_kind == Kind::PrintLog ? QStringLiteral("查询打印列表") : QStringLiteral("数据检索列表"));
        layout->addWidget(listHeading);
        layout->addStretch(1);
        m_treeSlot = layout;
        // Re-opening from the heading is the page's show-all (the senders' count stays).
        connect(listHeading, &QPushButton::clicked, this, &DataPage::showAll);
    }
    panel->setMinimumWidth(0);
    return panel;
}

QWidget* DataPage::buildButtonBar()
{
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    m_buttonBar = layout;
    layout->setContentsMargins(0, 0, 0, 0);
    QStringList captions;
    switch (m_kind) {
    case Kind::Orders:
    case Kind::Senders: captions = {"添加", "编辑", "删除", "保存", "取消", "查询", "顺序"}; break;
    case Kind::PrintLog: captions = {"添加", "删除", "保存", "取消", "查询", "设置"}; break;
    case Kind::Postal: captions = {"添加", "删除", "保存", "取消", "查询"}; break;
    }
    const QHash<QString, void (DataPage::*)()> commands = {
        {QStringLiteral("添加"), &DataPage::addRecord},
        {QStringLiteral("编辑"), &DataPage::toggleEntryPanel},
        {QStringLiteral("删除"), &DataPage::deleteRecords},
        {QStringLiteral("保存"), &DataPage::saveRecord},
        {QStringLiteral("取消"), &DataPage::cancelEdit},
    };
    for (const QString& caption : captions) {
        auto* button = new QPushButton(caption);
        // The object name is the caption, which is how button() later finds the button with
        // findChild.
        button->setObjectName(caption);
        const auto command = commands.value(caption);
        // 查询, 顺序 and 设置 open the search, the edit-field list and the print-log settings,
        // which arrive with their own windows.
        button->setEnabled(command != nullptr);
        if (command)
            connect(button, &QPushButton::clicked, this, command);
        layout->addWidget(button);
    }
    layout->addSpacing(12);
    // Orders and senders label the box 位置 and the others 数量; the text itself comes from
    // DataModule::countText.
    const bool isPosition = m_kind == Kind::Orders || m_kind == Kind::Senders;
    layout->addWidget(new QLabel(isPosition ? QStringLiteral("位置") : QStringLiteral("数量")));
    m_countBox = new QLineEdit;
    m_countBox->setReadOnly(true);
    m_countBox->setObjectName(QStringLiteral("countBox"));
    // Starts at the width of an empty text, which countTextWidth floors at the widest count.
    m_countBox->setFixedWidth(countBoxWidth(QString()));
    layout->addWidget(m_countBox);
    layout->addStretch(1);
    return bar;
}

QPushButton* DataPage::button(const QString& caption) const
{
    return findChild<QPushButton*>(caption);
}

QString DataPage::layoutPath() const
{
    return m_layout->path();
}

void DataPage::setTables(const QStringList& tables)
{
    if (!m_tableList)
        return;
    m_tableList->clear();
    m_tableList->addItems(tables);
}

void DataPage::selectTable(const QString& table)
{
    if (!m_tableList)
        return;
    const auto items = m_tableList->findItems(table, Qt::MatchExactly);
    if (!items.isEmpty())
        m_tableList->setCurrentItem(items.first());
}

int DataPage::countBoxWidth(const QString& text) const
{
    // The style's frame width is added on both sides of the text width, so the box fits both the
    // text and its frame.
    const int frame = m_countBox->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_countBox);
    return countTextWidth(m_countBox->fontMetrics(), text) + 2 * frame;
}

QString DataPage::countText() const
{
    return m_countBox->text();
}

void DataPage::showStoredCount()
{
    setCountText(QString::number(m_data.storedCount(m_dataset)));
}

void DataPage::refreshCount()
{
    setCountText(m_data.countText(m_dataset));
}

void DataPage::setCountText(const QString& text)
{
    // An unchanged text returns early, so countTextChanged fires only on a real change.
    if (text == m_countBox->text())
        return;
    // A server table may count past the usual ceiling: the box grows to show it whole.
    const int width = countBoxWidth(text);
    // The box only ever widens: a shorter text keeps the wider width, so the box does not shrink
    // back as counts drop.
    if (width > m_countBox->width())
        m_countBox->setFixedWidth(width);
    m_countBox->setText(text);
    Q_EMIT countTextChanged(text);
}

void DataPage::showError(const QString& message)
{
    m_prompter.message(message);
}

// Runs a command and turns an Error into a message; any other exception passes through.
template <typename F>
void DataPage::guarded(F&& command)
{
    try {
        command();
    } catch (const Error& e) {
        showError(e.message());
    }
}

bool DataPage::settleRecord()
{
    // An editor still open in the grid hands its text to the record first.
    m_grid->commitOpenEditor();
    return PendingRecord(m_data, m_prompter).settle(m_kind);
}

QList<int> DataPage::selectedRows() const
{
    // In single selection mode the selection is always the current row, so no selection is
    // reported.
    if (m_grid->selectionMode() == QAbstractItemView::SingleSelection)
        return {};
    const QModelIndexList indexes = m_grid->selectionModel()->selectedRows();
    // A click marks the current row alone; that is the current record, not a selection.
    if (indexes.size() == 1 && indexes.first().row() == m_dataset.currentRow())
        return {};
    QList<int> rows;
    rows.reserve(indexes.size());
    for (const QModelIndex& index : indexes)
        rows.append(index.row());
    // Sorted ascending, so keys are gathered in row order whatever order the rows were selected
    // in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<RowKey> DataPage::selectedKeys() const
{
    QList<RowKey> keys;
    for (int row : selectedRows())
        keys.append(m_dataset.keyAt(row));
    return keys;
}

void DataPage::addRecord()
{
    // Remembered so that a failed add can switch back to the grid after the command swapped to the
    // panel.
    const bool gridWasShown = isGridShown();
    const bool added = showingError(m_prompter, [this] {
        // Only a built entry panel takes the new record; else it is typed in the grid.
        if (m_entryPanelBuilt && isGridShown())
            toggleEntryPanel();
        m_records.add(m_kind);
        if (isGridShown()) {
            editNewRow();
        } else if (auto* panel = qobject_cast<EntryPanel*>(m_entryPanel)) {
            panel->showValues();
            panel->focusFirst();
        }
    });
    // A refused add leaves the page showing what it showed.
    if (!added && gridWasShown && !isGridShown())
        toggleEntryPanel();
}

void DataPage::editNewRow()
{
    // A negative insertRow() means the model shows no row being added, so nothing is edited.
    const int row = m_model->insertRow();
    if (row < 0)
        return;
    int column = 0;
    // Walks right to the first editable column: with columns 0 and 1 read-only, column 2 gets the
    // cursor. If none is editable, the last column takes the cursor and no editor opens.
    while (column < m_model->columnCount() && !(m_model->flags(m_model->index(row, column)) & Qt::ItemIsEditable))
        ++column;
    const QModelIndex index = m_model->index(row, qMin(column, m_model->columnCount() - 1));
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
    m_grid->setFocus();
    if (m_model->flags(index) & Qt::ItemIsEditable)
        m_grid->edit(index);
}

void DataPage::deleteRecords()
{
    guarded([this] {
        // An empty selectedKeys() makes remove act on the current record; after a delete the
        // selection is cleared.
        if (m_records.remove(m_kind, selectedKeys()))
            m_grid->clearSelection();
    });
}

void DataPage::deleteCurrentRecord()
{
    // The grid's delete request acts on the current record only, whatever is selected.
    guarded([this] { m_records.remove(m_kind, {}); });
}

void DataPage::saveRecord()
{
    guarded([this] { m_records.save(m_kind); });
}

void DataPage::cancelEdit()
{
    guarded([this] { m_records.cancel(m_kind); });
}

void DataPage::sort(bool descending)
{
    // The sort field is the one under the grid's current column; with no current cell, nothing is
    // sorted.
    const int column = m_grid->currentIndex().column();
    if (column < 0)
        return;
    guarded([&] {
        if (!m_statements.sort(m_kind, m_model->fieldAt(column), descending))
            return;
        // After a sort the orders grid keeps the file's widths; only a rejected file is sized.
        if (m_kind == Kind::Orders && m_layout->load(true) == GridLayoutBinder::LoadResult::Ignored)
            sizeColumns();
        // The cursor returns to the dataset's current row and keeps its column unless the new
        // statement has fewer columns.
        if (m_dataset.currentRow() >= 0)
            m_grid->setCurrentIndex(m_model->index(m_dataset.currentRow(), qMin(column, m_model->columnCount() - 1)));
        // After a sort the box shows the bare number from DataModule::storedCount instead of the
        // countText that refreshCount shows.
        showStoredCount();
    });
}

void DataPage::showAll()
{
    guarded([this] {
        if (!m_statements.showAll(m_kind))
            return;
        // Orders reload their layout and size the columns, senders keep their layout, and print
        // log and postal reload with load(false).
        if (m_kind == Kind::Orders) {
            m_layout->load(true);
            sizeColumns();
        } else if (m_kind != Kind::Senders) {
            m_layout->load(false);
        }
        refreshCount();
    });
}

void DataPage::clearAll()
{
    guarded([this] { m_statements.clearAll(m_kind); });
}

void DataPage::setReadOnly(bool readOnly)
{
    // An editor already open is refused when it commits, as the model checks its flags.
    m_model->setReadOnly(readOnly);
    if (auto* panel = qobject_cast<EntryPanel*>(m_entryPanel))
        panel->setReadOnly(readOnly);
}

void DataPage::alignCurrentColumn(ColumnAlignment alignment)
{
    const int column = m_grid->currentIndex().column();
    if (column >= 0)
        m_layout->setAlignment(column, alignment);
}

void DataPage::sizeColumns()
{
    // A page never shown has no width yet; it sizes its columns when it first appears.
    if (!isVisible()) {
        m_sizingPending = true;
        return;
    }
    m_sizingPending = false;
    m_layout->sizeColumns(m_dataArea->width());
}

void DataPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_sizingPending)
        QTimer::singleShot(0, this, [this] {
            if (m_sizingPending)
                sizeColumns();
        });
}

void DataPage::saveLayout()
{
    m_layout->save();
}

void DataPage::deleteLayout()
{
    m_layout->remove();
}

void DataPage::afterTableOpened()
{
    showGrid();
    reloadLayout();
}

void DataPage::reloadLayout()
{
    m_layout->load(true);
    sizeColumns();
    refreshCount();
}

void DataPage::setDrillTree(QWidget* tree)
{
    // The tree takes the place of the stretch below the heading.
    delete m_treeSlot->takeAt(m_treeSlot->count() - 1);
    m_treeSlot->addWidget(tree, 1);
}

void DataPage::addToButtonBar(QWidget* widget)
{
    // Before the closing stretch.
    m_buttonBar->insertWidget(m_buttonBar->count() - 1, widget);
}

bool DataPage::isGridShown() const
{
    return m_stack->currentWidget() == m_grid;
}

void DataPage::toggleEntryPanel()
{
    if (!hasEntryPanel())
        return;
    // The stack flips between grid and panel; the cast gives both arms of the conditional one
    // type.
    m_stack->setCurrentWidget(isGridShown() ? m_entryPanel : static_cast<QWidget*>(m_grid));
    // 顺序 works only while a built entry panel is shown.
    if (QPushButton* order = button(QStringLiteral("顺序")); order && m_entryPanelBuilt)
        order->setEnabled(!isGridShown());
    Q_EMIT entryPanelShown(!isGridShown());
}

void DataPage::showGrid()
{
    if (isGridShown())
        return;
    m_stack->setCurrentWidget(m_grid);
    Q_EMIT entryPanelShown(false);
}

void DataPage::setEntryPanel(QWidget* panel)
{
    if (!hasEntryPanel() || !panel)
        return;
    // Records whether the placeholder was showing, so the new panel is shown in its place.
    const bool shown = !isGridShown();
    m_entryPanelBuilt = true;
    m_stack->removeWidget(m_entryPanel);
    // The placeholder is freed once control returns to the event loop.
    m_entryPanel->deleteLater();
    m_entryPanel = panel;
    m_stack->addWidget(panel);
    if (shown)
        m_stack->setCurrentWidget(panel);
    if (auto* entry = qobject_cast<EntryPanel*>(panel)) {
        entry->setAddCommand([this] { addRecord(); });
        if (QPushButton* order = button(QStringLiteral("顺序"))) {
            order->setEnabled(shown);
            // UniqueConnection keeps a second setEntryPanel call from connecting 顺序 twice.
            connect(order, &QPushButton::clicked, this, &DataPage::chooseFieldOrder, Qt::UniqueConnection);
        }
    }
}

void DataPage::chooseFieldOrder()
{
    auto* panel = qobject_cast<EntryPanel*>(m_entryPanel);
    if (!panel)
        return;
    {
        // The block ends the dialog's life before the panel is rebuilt; a closed dataset offers
        // the dialog an empty field list.
        FieldOrderDialog dialog(m_kind, m_dataset.isOpen() ? m_dataset.fieldNames() : QStringList(), m_data.appDir(),
                                m_prompter, this);
        dialog.exec();
    }
    // The panel follows the file whether or not it was saved.
    panel->rebuild();
}

} // namespace zorvex
