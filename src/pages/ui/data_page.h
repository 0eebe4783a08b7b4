#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTableView;

namespace zorvex {

class DataModule;
class Dataset;
class DatasetTableModel;

// One of the four data pages: a resizable left panel (the orders page adds the table list), a
// button bar with the page count box, and a grid over the page's dataset.
class DataPage : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Orders, Senders, PrintLog, Postal };

    DataPage(Kind kind, DataModule& data, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    Dataset& dataset() { return m_dataset; }
    QTableView* grid() const { return m_grid; }
    QListWidget* tableList() const { return m_tableList; }
    QString countText() const;

    // The orders page's table list, replaced by the data module's list.
    void setTables(const QStringList& tables);
    void selectTable(const QString& table);

Q_SIGNALS:
    // The user picked a table in the orders page's table list.
    void tableChosen(const QString& table);
    // The page count box changed (record number or stored count).
    void countTextChanged(const QString& text);

private:
    void refreshCount();
    QWidget* buildLeftPanel();
    QWidget* buildButtonBar();

    Kind m_kind;
    DataModule& m_data;
    Dataset& m_dataset;
    DatasetTableModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QListWidget* m_tableList = nullptr;
    QLineEdit* m_countBox = nullptr;
};

} // namespace zorvex
