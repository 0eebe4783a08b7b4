#pragma once

#include "pages/page_kind.h"

#include <QList>
#include <QObject>
#include <functional>

class QWidget;

namespace zorvex {

class DataModule;
class DataPage;
class DrillTree;
class Prompter;

// The drill-down trees of the data pages, the list window "客户列表窗口设置" and the compound
// query window, opened for the page that is active (null: the template page).
class QueryController : public QObject {
    Q_OBJECT
public:
    using ActivePage = std::function<DataPage*()>;

    QueryController(const QList<DataPage*>& pages, ActivePage activePage, DataModule& data, Prompter& prompter,
                    QWidget* window);

    DrillTree* tree(PageKind kind) const;
    // Loads every page's tree file, as at start-up.
    void loadTrees();
    void openListWindow();
    void openCompoundQuery();

Q_SIGNALS:
    // The text for the status bar's message panel after a drill-down.
    void statusChanged(const QString& text);
    // A compound query ran on the orders (or from the template page) or the senders.
    void queried();

private:
    QList<DrillTree*> m_trees;
    ActivePage m_activePage;
    DataModule& m_data;
    Prompter& m_prompter;
    QWidget* m_window;
};

} // namespace zorvex
