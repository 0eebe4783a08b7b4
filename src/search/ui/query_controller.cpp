/*
 * Creates a drill-down tree for each data page and forwards their filter status as statusChanged.
 * It opens the list window and the compound query window as modal dialogs for whichever page
 * m_activePage returns, treating null as the template page. Trees built in the list window are
 * shown on the matching page's tree.
 */
#include "search/ui/query_controller.h"

#include "pages/ui/data_page.h"
#include "search/ui/compound_query_window.h"
#include "search/ui/drill_list_window.h"
#include "search/ui/drill_tree.h"

namespace zorvex {

QueryController::QueryController(const QList<DataPage*>& pages, ActivePage activePage, DataModule& data,
                                 Prompter& prompter, QWidget* window)
    : QObject(window), m_activePage(std::move(activePage)), m_data(data), m_prompter(prompter), m_window(window)
{
    for (DataPage* page : pages) {
        // Each tree is handed to its page.
        auto* tree = new DrillTree(*page, data, prompter);
        page->setDrillTree(tree);
        connect(tree, &DrillTree::filtered, this, &QueryController::statusChanged);
        m_trees.append(tree);
    }
}

DrillTree* QueryController::tree(PageKind kind) const
{
    // The first tree of that kind is returned, or null when no page has that kind.
    for (DrillTree* tree : m_trees) {
        if (tree->kind() == kind)
            return tree;
    }
    return nullptr;
}

void QueryController::loadTrees()
{
    for (DrillTree* tree : m_trees)
        tree->load();
}

void QueryController::openListWindow()
{
    const DataPage* page = m_activePage();
    // Without an active page the window gets no kind, and its lists stay empty.
    DrillListWindow window(page ? std::optional<PageKind>(page->kind()) : std::nullopt, m_data, m_prompter, m_window);
    connect(&window, &DrillListWindow::treeBuilt, this, [this](PageKind kind, const QList<TreeFile::Node>& nodes) {
        // The built nodes appear on the tree straight away, while the dialog is still open.
        if (DrillTree* t = tree(kind))
            t->showNodes(nodes);
    });
    // exec blocks until the dialog closes. The window lives on the stack, so its connections end
    // with it.
    window.exec();
}

void QueryController::openCompoundQuery()
{
    const DataPage* page = m_activePage();
    // With no active page the query runs in the template page scope.
    const CompoundQuery::Scope scope = page ? CompoundQuery::scopeOf(page->kind()) : CompoundQuery::Scope::TemplatePage;
    CompoundQueryWindow window(scope, m_data, m_prompter, m_window);
    connect(&window, &CompoundQueryWindow::queried, this, &QueryController::queried);
    window.exec();
}

} // namespace zorvex
