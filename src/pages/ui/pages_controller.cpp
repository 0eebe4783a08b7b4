/*
 * Routes each PageActions command to the page it acts on and keeps action states in step with the
 * shown tab. The constructor wires every non-null action, makes the read-only pair checkable, sets
 * the program editable, then follows tab changes. Most commands go to activePage().
 * averageColumnWidths and orderTableOpened go to the orders page, and showAll falls back to it.
 * setReadOnly pushes one flag to every page, whichever tab is shown. onPageChanged enables only
 * the commands that need a data page.
 */
#include "pages/ui/pages_controller.h"

#include "pages/ui/data_page.h"

#include <QAction>
#include <QTabWidget>

namespace zorvex {

namespace {

// A null action is skipped, so a window can leave any command out. Passing `context` ends the
// connection when that object is destroyed.
void wire(QAction* action, QObject* context, std::function<void()> slot, bool enabled = true)
{
    if (!action)
        return;
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, context, std::move(slot));
}

} // namespace

PagesController::PagesController(QTabWidget& tabs, QList<DataPage*> pages, PageActions actions, QObject* parent)
    : QObject(parent), m_tabs(tabs), m_pages(std::move(pages)), m_actions(actions)
{
    wire(m_actions.toggleEntryPanel, this, [this] { toggleEntryPanel(); });
    wire(m_actions.showAll, this, [this] { showAll(); });
    wire(m_actions.readOnly, this, [this] { setReadOnly(true); });
    wire(m_actions.editable, this, [this] { setReadOnly(false); });
    wire(m_actions.alignLeft, this, [this] { align(ColumnAlignment::Left); });
    wire(m_actions.alignCenter, this, [this] { align(ColumnAlignment::Center); });
    wire(m_actions.alignRight, this, [this] { align(ColumnAlignment::Right); });
    wire(m_actions.sortAscending, this, [this] { sort(false); });
    wire(m_actions.sortDescending, this, [this] { sort(true); });
    wire(m_actions.clearAll, this, [this] { clearAll(); });
    wire(m_actions.averageColumnWidths, this, [this] { averageColumnWidths(); });
    wire(m_actions.deleteGridLayout, this, [this] { deleteGridLayout(); });
    // The pair is made checkable before setReadOnly runs, so its checked marks show from the
    // start.
    for (QAction* a : {m_actions.readOnly, m_actions.editable}) {
        if (a)
            a->setCheckable(true);
    }
    // Starts every page editable, with "editable" checked and "read-only" unchecked;
    // readOnlyChanged is emitted here too.
    setReadOnly(false);
    connect(&m_tabs, &QTabWidget::currentChanged, this, &PagesController::onPageChanged);
    // currentChanged fires only on later switches, so the first tab's states are set by hand.
    onPageChanged();
}

DataPage* PagesController::activePage() const
{
    // qobject_cast gives null for the template page or any other widget that is not a DataPage.
    return qobject_cast<DataPage*>(m_tabs.currentWidget());
}

DataPage* PagesController::ordersPage() const
{
    // The first page of the Orders kind wins; null when `m_pages` holds none.
    for (DataPage* p : m_pages) {
        if (p->kind() == PageKind::Orders)
            return p;
    }
    return nullptr;
}

void PagesController::onPageChanged()
{
    DataPage* page = activePage();
    const bool onDataPage = page != nullptr;
    // Only a data page with an entry panel can toggle it. showAll, clearAll, averageColumnWidths
    // and deleteGridLayout are not in this list and keep the enabled state given at wiring.
    if (m_actions.toggleEntryPanel)
        m_actions.toggleEntryPanel->setEnabled(page && page->hasEntryPanel());
    for (QAction* a : {m_actions.alignLeft, m_actions.alignCenter, m_actions.alignRight, m_actions.sortAscending,
                       m_actions.sortDescending, m_actions.readOnly, m_actions.editable}) {
        if (a)
            a->setEnabled(onDataPage);
    }
}

void PagesController::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (m_actions.readOnly)
        m_actions.readOnly->setChecked(readOnly);
    if (m_actions.editable)
        m_actions.editable->setChecked(!readOnly);
    // Every page gets the flag, not only the shown one.
    for (DataPage* p : m_pages)
        p->setReadOnly(readOnly);
    Q_EMIT readOnlyChanged(readOnly);
}

// On the template page activePage() is null, so the orders page is used instead.
void PagesController::showAll()
{
    // On the template page it shows all orders, as the orders navigator stays bound there.
    if (DataPage* page = activePage() ? activePage() : ordersPage())
        page->showAll();
}

void PagesController::sort(bool descending)
{
    if (DataPage* page = activePage())
        page->sort(descending);
}

void PagesController::clearAll()
{
    if (DataPage* page = activePage())
        page->clearAll();
}

void PagesController::align(ColumnAlignment alignment)
{
    if (DataPage* page = activePage())
        page->alignCurrentColumn(alignment);
}

void PagesController::toggleEntryPanel()
{
    if (DataPage* page = activePage())
        page->toggleEntryPanel();
}

// Always sizes the orders page's columns, whatever tab is shown.
void PagesController::averageColumnWidths()
{
    if (DataPage* page = ordersPage())
        page->sizeColumns();
}

void PagesController::deleteGridLayout()
{
    if (DataPage* page = activePage())
        page->deleteLayout();
}

void PagesController::orderTableOpened()
{
    if (DataPage* page = ordersPage())
        page->afterTableOpened();
}

// An Error from one page ends the loop, and the pages after it are not saved.
void PagesController::saveLayouts()
{
    for (DataPage* p : m_pages)
        p->saveLayout();
}

} // namespace zorvex
