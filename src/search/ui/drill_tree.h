#pragma once

#include "search/drill_down.h"

#include <QTreeWidget>

namespace zorvex {

class DataPage;

// A data page's drill-down tree: loaded from the page's tree file, rebuilt from its popup menu
// ("刷新查询列表"), and choosing a node (a double-click through the wait window on the orders
// tree, a click on the others) shows the records of the node's path. Node texts can be edited in
// place on every tree but the orders'; the edit lasts until the tree is loaded again.
class DrillTree : public QTreeWidget {
    Q_OBJECT
public:
    static inline const QString RefreshCaption = QStringLiteral("刷新查询列表");

    DrillTree(DataPage& page, DataModule& data, Prompter& prompter, QWidget* parent = nullptr);

    PageKind kind() const { return m_kind; }
    // Shows `nodes` (a tree file's lines) as the tree.
    void showNodes(const QList<TreeFile::Node>& nodes);
    // Loads the page's tree file when it exists.
    void load();
    // Rebuilds from the saved list file and shows the new tree.
    void refresh();
    // The drill-down filter for `item` (null: nothing selected).
    void filter(QTreeWidgetItem* item);
    // The texts from the top-level node down to `item`.
    static QStringList pathOf(const QTreeWidgetItem* item);

Q_SIGNALS:
    // The filter ran; `status` is the text for the status bar.
    void filtered(const QString& status);

private:
    DataPage& m_page;
    DataModule& m_data;
    DrillDown m_drill;
    PageKind m_kind;
};

} // namespace zorvex
