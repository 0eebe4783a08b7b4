/*
 * Shows a page's drill-down tree and runs the page's filter for a chosen node. load and refresh
 * both get nodes from DrillDown, from the tree file or from a rebuild of the saved list, and pass
 * them to showNodes. Choosing a node turns its path into a filter through DrillDown and emits the
 * status text as filtered. On the orders page this runs inside the wait window and afterwards the
 * page layout is reloaded.
 */
#include "search/ui/drill_tree.h"

#include "pages/ui/data_page.h"
#include "search/ui/search_wait_window.h"

#include <QAction>
#include <QHeaderView>

namespace zorvex {

DrillTree::DrillTree(DataPage& page, DataModule& data, Prompter& prompter, QWidget* parent)
    : QTreeWidget(parent), m_page(page), m_data(data), m_drill(data, prompter), m_kind(page.kind())
{
    setHeaderHidden(true);
    setColumnCount(1);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* refreshAction = new QAction(RefreshCaption, this);
    addAction(refreshAction);
    connect(refreshAction, &QAction::triggered, this, &DrillTree::refresh);
    // Orders nodes filter on a double-click and cannot be edited. Other trees filter on a single
    // click and edit with the edit key or a click on an item that is already selected.
    if (m_kind == PageKind::Orders) {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { filter(item); });
    } else {
        setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { filter(item); });
    }
}

void DrillTree::showNodes(const QList<TreeFile::Node>& nodes)
{
    clear();
    QList<QTreeWidgetItem*> parents; // the last item added at each depth
    for (const TreeFile::Node& node : nodes) {
        // A node never hangs more than one level below the last one. Depths 0, 2 become 0, 1, so
        // the second node is a child of the first.
        const int depth = qMin(node.depth, int(parents.size()));
        auto* item = depth == 0 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parents[depth - 1]);
        item->setText(0, node.text);
        if (DrillPage::allowsNodeEdits(m_kind))
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        // parents keeps one entry per level, ending at this node. Deeper entries belong to an
        // earlier branch and are dropped.
        parents.resize(depth);
        parents.append(item);
    }
}

void DrillTree::load()
{
    showNodes(m_drill.loadTree(m_kind));
}

void DrillTree::refresh()
{
    const std::optional<QStringList> list = m_drill.readList(m_kind);
    // With no saved list, build is given an empty field list. When build gives no result, the tree
    // shown is left as it was.
    if (const auto result = m_drill.build(m_kind, list.value_or(QStringList())))
        showNodes(result->nodes);
}

QStringList DrillTree::pathOf(const QTreeWidgetItem* item)
{
    QStringList path;
    // Walks up to the top and prepends each text: item C under A > B gives [A, B, C]. A null item
    // gives an empty path.
    for (; item; item = item->parent())
        path.prepend(item->text(0));
    return path;
}

void DrillTree::filter(QTreeWidgetItem* item)
{
    const QStringList path = pathOf(item);
    std::optional<QString> status;
    if (m_kind == PageKind::Orders) {
        // Asked before the wait window opens, so the question is not hidden behind it.
        if (!m_page.settleRecord())
            return;
        SearchWaitWindow::run(this, [&] { status = m_drill.filter(m_kind, path); });
        if (status)
            m_page.reloadLayout();
    } else {
        status = m_drill.filter(m_kind, path);
    }
    // A filter with no status sends no signal.
    if (status)
        Q_EMIT filtered(*status);
}

} // namespace zorvex
