#pragma once

#include "pages/grid_layout.h"
#include "pages/page_kind.h"
#include "pages/record_commands.h"
#include "pages/statement_commands.h"

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace zorvex {

class DataModule;
class Dataset;
class DatasetTableModel;
class GridLayoutBinder;
class Prompter;
class RecordGrid;

// One of the four data pages: a resizable left panel (the orders page adds the table list), a
// button bar with the page count box, and a grid over the page's dataset which the orders and
// senders pages can swap for an entry panel. Its commands catch every Error and show it.
class DataPage : public QWidget {
    Q_OBJECT
public:
    using Kind = PageKind;
    static constexpr int LeftPanelWidth = 163;

    DataPage(Kind kind, DataModule& data, Prompter& prompter, QWidget* parent = nullptr);
    ~DataPage() override;

    Kind kind() const { return m_kind; }
    Dataset& dataset() { return m_dataset; }
    RecordGrid* grid() const { return m_grid; }
    DatasetTableModel* model() const { return m_model; }
    QListWidget* tableList() const { return m_tableList; }
    QWidget* leftPanel() const { return m_leftPanel; }
    // The panel holding the button bar and the grid or entry panel.
    QWidget* dataArea() const { return m_dataArea; }
    QPushButton* button(const QString& caption) const;
    QString countText() const;
    // The count box's width: the largest count fits, and `text` too.
    int countBoxWidth(const QString& text) const;
    // The count box shows the stored count alone until the next move (after a sort or search).
    void showStoredCount();
    QString layoutPath() const;

    // The orders page's table list, replaced by the data module's list.
    void setTables(const QStringList& tables);
    void selectTable(const QString& table);

    // Button bar and grid commands.
    void addRecord();
    void deleteRecords();
    void deleteCurrentRecord();
    void saveRecord();
    void cancelEdit();
    // Toolbar commands on this page.
    void sort(bool descending);
    void showAll();
    void clearAll();
    void setReadOnly(bool readOnly);
    void alignCurrentColumn(ColumnAlignment alignment);
    void sizeColumns();
    void saveLayout();
    void deleteLayout();

    // Orders page, after a table was opened: the grid is shown, the layout loaded, checked and
    // sized.
    void afterTableOpened();
    // Orders page, after a search: the layout loaded, checked and sized.
    void reloadLayout();
    // Places the drill-down tree below the left panel's heading; the page takes ownership.
    void setDrillTree(QWidget* tree);
    // Places `widget` (a search bar) on the button bar, after the count box.
    void addToButtonBar(QWidget* widget);

    // Grid or entry panel (orders and senders). The entry panel is a blank placeholder until one
    // is installed with setEntryPanel(); the page takes ownership.
    bool hasEntryPanel() const { return m_kind == Kind::Orders || m_kind == Kind::Senders; }
    bool isGridShown() const;
    void toggleEntryPanel();
    void showGrid();
    void setEntryPanel(QWidget* panel);
    // "顺序": the field-order dialog, then the entry panel built again.
    void chooseFieldOrder();
    QWidget* entryPanel() const { return m_entryPanel; }

    // Before a command replaces what the page shows: a record being edited is saved, dropped
    // or kept as the user answers (PendingRecord). False when it is kept.
    bool settleRecord();

    // Keys of the rows selected in the grid (none when only the current row is marked).
    QList<RowKey> selectedKeys() const;
    // The same rows as numbers from 0, in table order.
    QList<int> selectedRows() const;

Q_SIGNALS:
    // The user picked a table in the orders page's table list.
    void tableChosen(const QString& table);
    // The page count box changed (record number or stored count).
    void countTextChanged(const QString& text);
    // The grid or the entry panel became visible.
    void entryPanelShown(bool shown);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshCount();
    // Puts the grid's cursor, and an editor, on the row of the record being added.
    void editNewRow();
    void setCountText(const QString& text);
    void showError(const QString& message);
    template <typename F> void guarded(F&& command);
    QWidget* buildLeftPanel();
    QWidget* buildButtonBar();
    void wireGrid();

    Kind m_kind;
    DataModule& m_data;
    Prompter& m_prompter;
    Dataset& m_dataset;
    RecordCommands m_records;
    StatementCommands m_statements;
    DatasetTableModel* m_model = nullptr;
    RecordGrid* m_grid = nullptr;
    GridLayoutBinder* m_layout = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_entryPanel = nullptr;
    bool m_entryPanelBuilt = false; // setEntryPanel gave a real panel; until then only the grid edits
    QWidget* m_leftPanel = nullptr;
    QWidget* m_dataArea = nullptr;
    QListWidget* m_tableList = nullptr;
    QLineEdit* m_countBox = nullptr;
    QHBoxLayout* m_buttonBar = nullptr;
    QVBoxLayout* m_treeSlot = nullptr;
    bool m_sizingPending = false;
};

} // namespace zorvex
