#pragma once

#include "search/drill_down.h"

#include <QDialog>
#include <optional>

class QLabel;
class QListWidget;

namespace zorvex {

// "客户列表窗口设置": the fields of a page's drill-down tree in their order (left) chosen from all
// the page's fields (right), saved to the page's list file, and "重生列表" to build the tree.
// Opened on the template page (no page) both lists stay empty and nothing does anything.
class DrillListWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("客户列表窗口设置");
    static inline const QString SelectField = QStringLiteral("请在左边的列表中选择一个字段！");

    DrillListWindow(std::optional<PageKind> kind, DataModule& data, Prompter& prompter, QWidget* parent = nullptr);

    QListWidget* orderList() const { return m_order; }
    QListWidget* allFields() const { return m_all; }
    QString allFieldsHeading() const;
    QStringList orderedFields() const;

    void addSelected();
    void removeSelected();
    void moveUp();
    void moveDown();
    void clearOrder();
    void save();
    void rebuild();

Q_SIGNALS:
    // "重生列表" built the page's tree.
    void treeBuilt(PageKind kind, const QList<TreeFile::Node>& nodes);

private:
    // The selected left entry when it is at `lowest` or below; else says to select one.
    std::optional<int> selectedOrderRow(int lowest);

    std::optional<PageKind> m_kind;
    Prompter& m_prompter;
    DrillDown m_drill;
    QListWidget* m_order = nullptr;
    QListWidget* m_all = nullptr;
    QLabel* m_allHeading = nullptr;
};

} // namespace zorvex
