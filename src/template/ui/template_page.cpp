/*
 * Builds the template page and keeps its tree of template names in step with the
 * TemplateCatalogue. User actions in the tree and the search box call the catalogue, and the
 * catalogue's signals come back to rebuildTree, showSelection and showOpenTemplate, which redraw
 * from the catalogue's list and the session. Each tree item stores its position in the catalogue
 * list under IndexRole, and indexOf turns items back into those positions. The m_rebuilding flag
 * marks changes the page makes itself, so that filling the tree or moving the current item does
 * not echo back as a selection or a rename.
 */
#include "template/ui/template_page.h"

#include "template/template_catalogue.h"
#include "template/template_session.h"
#include "template/ui/template_canvas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zorvex {

namespace {

// The row of the item's entry in the catalogue list, stored on column 0.
constexpr int IndexRole = Qt::UserRole;

} // namespace

TemplatePage::TemplatePage(TemplateSession& session, TemplateCatalogue& catalogue, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_catalogue(catalogue)
{
    m_canvas = new TemplateCanvas;
    m_scrollArea = new QScrollArea;
    m_scrollArea->setWidget(m_canvas);
    m_scrollArea->setAlignment(Qt::AlignCenter);
    m_scrollArea->setBackgroundRole(QPalette::Dark);

    auto* caption = new QLabel(QStringLiteral("单据类型"));
    m_searchEdit = new QLineEdit;
    auto* searchButton = new QPushButton(QStringLiteral("查找"));
    searchButton->setToolTip(QStringLiteral("查找单据"));
    m_templateTree = new QTreeWidget;
    m_templateTree->setHeaderHidden(true);
    m_templateTree->setRootIsDecorated(false);
    // Editing starts only with the edit key or a click on an item that is already selected;
    // itemChanged then carries the new name to onItemChanged.
    m_templateTree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_templateTree->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchEdit);
    searchRow->addWidget(searchButton);
    auto* catalogueColumn = new QVBoxLayout;
    catalogueColumn->addWidget(caption);
    catalogueColumn->addLayout(searchRow);
    catalogueColumn->addWidget(m_templateTree);
    auto* catalogueBox = new QWidget;
    catalogueBox->setLayout(catalogueColumn);
    catalogueBox->setFixedWidth(200);

    m_canvasColumn = new QVBoxLayout;
    m_canvasColumn->addWidget(m_scrollArea, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(m_canvasColumn, 1);
    layout->addWidget(catalogueBox);

    const auto search = [this] { m_catalogue.search(m_searchEdit->text()); };
    connect(m_searchEdit, &QLineEdit::returnPressed, this, search);
    connect(searchButton, &QPushButton::clicked, this, search);
    // Skipped while the page itself fills or reselects the tree, so the catalogue is not told
    // about a selection it set itself.
    connect(m_templateTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_rebuilding)
            m_catalogue.select(indexOf(item));
    });
    // A click both selects and opens, even on the item that is already current.
    connect(m_templateTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        m_catalogue.select(indexOf(item));
        m_catalogue.openSelected();
    });
    connect(m_templateTree, &QTreeWidget::itemChanged, this, &TemplatePage::onItemChanged);
    connect(m_templateTree, &QWidget::customContextMenuRequested, this, &TemplatePage::showContextMenu);
    // Queued: a rename is reported from inside the tree's own item-change handling.
    connect(&m_catalogue, &TemplateCatalogue::listChanged, this, &TemplatePage::rebuildTree, Qt::QueuedConnection);
    connect(&m_catalogue, &TemplateCatalogue::selectionChanged, this, &TemplatePage::showSelection);
    connect(&m_catalogue, &TemplateCatalogue::templateOpened, this, &TemplatePage::showOpenTemplate);

    // Fills the tree and sizes the canvas from the current state before any signal arrives.
    rebuildTree();
    showOpenTemplate();
}

void TemplatePage::openDefaultTemplate()
{
    // Rebuilds directly, so the tree shows the loaded list before openDefault runs; the queued
    // listChanged connection would only reach rebuildTree later.
    m_catalogue.loadList();
    rebuildTree();
    m_catalogue.openDefault();
}

void TemplatePage::setCanvasFooter(QWidget* footer)
{
    // On a narrow screen the footer scrolls sideways instead of widening the window.
    auto* scroller = new QScrollArea;
    scroller->setWidget(footer);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is the footer's preferred height plus room for the horizontal scroll bar, so the
    // bar does not cover the footer.
    scroller->setFixedHeight(footer->sizeHint().height() + scroller->horizontalScrollBar()->sizeHint().height());
    m_canvasColumn->addWidget(scroller);
}

void TemplatePage::showOpenTemplate()
{
    m_canvas->setFixedSize(m_session.canvasSize());
    m_canvas->setPicture(m_session.picture());
    // Moves each bar to the middle of its range, so a canvas larger than the view opens centred.
    for (QScrollBar* bar : {m_scrollArea->horizontalScrollBar(), m_scrollArea->verticalScrollBar()})
        bar->setValue((bar->minimum() + bar->maximum()) / 2);
}

void TemplatePage::rebuildTree()
{
    m_rebuilding = true;
    m_templateTree->clear();
    QList<QTreeWidgetItem*> parents;
    const auto& entries = m_catalogue.list().entries();
    for (int i = 0; i < entries.size(); ++i) {
        // Depth is capped at the length of the current parent chain, so a jump of several levels
        // nests only one level deeper. Example: after depths 0 and 1, an entry of depth 3 gets
        // min(3, 2) = 2 and goes under the depth-1 item.
        const int depth = std::min<int>(entries.at(i).depth, int(parents.size()));
        parents.resize(depth);
        auto* item = depth == 0 ? new QTreeWidgetItem(m_templateTree) : new QTreeWidgetItem(parents.last());
        item->setText(0, entries.at(i).name);
        item->setData(0, IndexRole, i);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        parents.append(item);
    }
    m_templateTree->expandAll();
    m_rebuilding = false;
    // clear() dropped the current item, so the catalogue's selection is put back.
    showSelection(m_catalogue.selected());
}

void TemplatePage::showSelection(int index)
{
    m_rebuilding = true;
    QTreeWidgetItem* found = nullptr;
    // Searches every item in turn; an index that matches none, such as -1, leaves found null,
    // which clears the current item.
    for (QTreeWidgetItemIterator it(m_templateTree); *it && !found; ++it) {
        if (indexOf(*it) == index)
            found = *it;
    }
    m_templateTree->setCurrentItem(found);
    m_rebuilding = false;
}

void TemplatePage::onItemChanged(QTreeWidgetItem* item)
{
    const int index = indexOf(item);
    // Only a real edit reaches renameEntry: changes made during rebuilding, items without an index
    // and texts equal to the stored name are all dropped.
    if (m_rebuilding || index < 0 || item->text(0) == m_catalogue.list().at(index).name)
        return;
    m_catalogue.renameEntry(index, item->text(0));
}

void TemplatePage::showContextMenu(const QPoint& pos)
{
    // Right-clicking an item makes it current first, which through currentItemChanged also selects
    // it in the catalogue, so the menu's actions apply to it; right-clicking empty space keeps the
    // old current item.
    if (QTreeWidgetItem* item = m_templateTree->itemAt(pos))
        m_templateTree->setCurrentItem(item);
    QMenu menu;
    menu.addAction(QStringLiteral("增加单据"), &m_catalogue, &TemplateCatalogue::addEntry);
    menu.addAction(QStringLiteral("删除当前单据"), &m_catalogue, &TemplateCatalogue::deleteEntry);
    menu.addSeparator();
    menu.addAction(QStringLiteral("选择背景图片"), &m_catalogue, &TemplateCatalogue::choosePicture);
    menu.addSeparator();
    menu.addAction(QStringLiteral("复制单据参数"), &m_catalogue, &TemplateCatalogue::copyParams);
    menu.addAction(QStringLiteral("粘贴单据参数"), &m_catalogue, &TemplateCatalogue::pasteParams);
    // pos is in viewport coordinates, as itemAt above also expects, so it is mapped from the
    // viewport to the screen.
    menu.exec(m_templateTree->viewport()->mapToGlobal(pos));
}

int TemplatePage::indexOf(const QTreeWidgetItem* item)
{
    // A null item gives -1, which matches no row.
    return item ? item->data(0, IndexRole).toInt() : -1;
}

} // namespace zorvex
