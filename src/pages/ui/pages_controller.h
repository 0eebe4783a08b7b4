#pragma once

#include "pages/grid_layout.h"

#include <QList>
#include <QObject>

class QAction;
class QTabWidget;

namespace zorvex {

class DataPage;

// The main window's toolbar and menu commands that act on the data pages. Any action left null
// is simply not wired.
struct PageActions {
    QAction* toggleEntryPanel = nullptr; // "编辑窗口和表格窗口之间切换"
    QAction* showAll = nullptr;          // "显示所有记录"
    QAction* readOnly = nullptr;         // "不允许修改数据"
    QAction* editable = nullptr;         // "允许修改数据"
    QAction* alignLeft = nullptr;
    QAction* alignCenter = nullptr;
    QAction* alignRight = nullptr;
    QAction* sortAscending = nullptr;
    QAction* sortDescending = nullptr;
    QAction* clearAll = nullptr;            // "清空所有数据"
    QAction* averageColumnWidths = nullptr; // "平均客户数据列宽"
    QAction* deleteGridLayout = nullptr;    // "删除当前显示表格参数文件"
};

// Routes those commands to the active data page and applies the page-switching rules: which
// actions are enabled on each page, and the one read-only switch for the whole program.
// `tabs` holds the template page first, then the data pages in `pages`.
class PagesController : public QObject {
    Q_OBJECT
public:
    PagesController(QTabWidget& tabs, QList<DataPage*> pages, PageActions actions, QObject* parent = nullptr);

    // The data page shown, or null on the template page.
    DataPage* activePage() const;

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    void showAll();
    void sort(bool descending);
    void clearAll();
    void align(ColumnAlignment alignment);
    void toggleEntryPanel();
    void averageColumnWidths();
    void deleteGridLayout();

    // After the main window opened an order table.
    void orderTableOpened();
    // The save-settings command's share: every grid with columns writes its layout file.
    // Throws Error when a file cannot be written.
    void saveLayouts();

Q_SIGNALS:
    void readOnlyChanged(bool readOnly);

private:
    void onPageChanged();
    DataPage* ordersPage() const;

    QTabWidget& m_tabs;
    QList<DataPage*> m_pages;
    PageActions m_actions;
    bool m_readOnly = false;
};

} // namespace zorvex
