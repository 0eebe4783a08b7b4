#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace zorvex {

class DataModule;
class Prompter;

// "生成新的表文件": a new order table's name, the list of order tables (a copy of the orders
// page's list, taken afresh whenever the window becomes active), and create and drop. The work
// is TableFiles'; this window only asks and shows. It never opens a table.
class TableFilesDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("生成新的表文件");

    TableFilesDialog(DataModule& data, Prompter& prompter, QWidget* parent = nullptr);

    QLineEdit* nameBox() const { return m_name; }
    QListWidget* tableList() const { return m_list; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* dropButton() const { return m_drop; }
    QPushButton* closeButton() const { return m_close; }

    // "创建新表" and "删除当前表".
    void createTable();
    void dropTable();
    // The list becomes a copy of the order tables; the selected name stays selected.
    void reloadList();

protected:
    void changeEvent(QEvent* event) override;

private:
    DataModule& m_data;
    Prompter& m_prompter;
    QLineEdit* m_name = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_drop = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace zorvex
