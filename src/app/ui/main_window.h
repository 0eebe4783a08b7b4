#pragma once

#include "app/ui/main_commands.h"
#include "pages/ui/data_page.h"
#include "pages/ui/pages_controller.h"
#include "storage/shop_access.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QTabWidget;

namespace zorvex {

class DataModule;
class PostalController;
class PrintController;
class DesignerController;
class Prompter;
class QueryController;
class SearchBar;
class StatusPanels;
class TemplateCatalogue;
class TemplatePage;
class TemplateSession;

// The main window: five pages ("快递单设置", "订单数据", "卖家数据", "打印查询", "邮编查询"),
// menus, toolbar and the status panels. It wires pages and commands; the work is done by the
// data module and the page classes.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        bool showStartTip = true;
        // Opens the working folder again after a migration replaced it; empty: a new Zorvex
        // starts on it and this window closes.
        std::function<void()> restart;
    };
    static inline const QString MigrationFolderCaption = QStringLiteral("请选择旧店铺的文件夹");
    static inline const QString CaptionHead = QStringLiteral(" Zorvex1.0---");

    MainWindow(DataModule& data, Prompter& prompter, Options options, QWidget* parent = nullptr);
    ~MainWindow() override;

    QAction* action(MainCommand command) const { return m_commands.action(command); }
    QTabWidget* pages() const { return m_pages; }
    DataPage* dataPage(DataPage::Kind kind) const;
    SearchBar* searchBar(DataPage::Kind kind) const;
    QueryController* queries() const { return m_queries; }
    // The orders' search dialog "单项内容查询", opened from the menu; the record found first is
    // bound to the template after every search.
    void openSearchDialog();
    StatusPanels* statusPanels() const { return m_status; }
    TemplateSession& templateSession() { return *m_templateSession; }
    TemplateCatalogue& templateCatalogue() { return *m_catalogue; }
    TemplatePage* templatePage() const { return m_templatePage; }
    PagesController* pagesController() const { return m_pagesController; }
    DesignerController* designer() const { return m_designer.get(); }
    PostalController* postal() const { return m_postal; }

    // Runs the start-up sequence once (the first time the window is shown); returns the names
    // of the steps that failed.
    QStringList runStartupSequence();
    bool hasStarted() const { return m_started; }

    // Opens `table` on the orders page through the waiting window (a click in the table list).
    void openOrderTable(const QString& table);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPages();
    void wireCommands();
    void wirePageCommands();
    void wireDesigner();
    // Batch printing and the print-log settings.
    void wireBatchPrinting();
    // The postal-code commands, settings and the postal page's import.
    void wirePostal();
    // The entry panels of the orders and senders pages.
    void wireEntryPanels();
    void wireSearch();
    void openDefaultOrderDatabase();
    // Server mode, when sqlon.dat and sql.dat switch it on.
    void openServerOrders();
    void onPageChanged(int index);
    DataPage* activeDataPage() const;
    void showStartTip();
    // 数据 → "迁移旧店铺数据…".
    void migrateShop();

    DataModule& m_data;
    ShopAccess m_shop{m_data};
    Prompter& m_prompter;
    Options m_options;
    MainCommands m_commands;
    std::unique_ptr<TemplateSession> m_templateSession;
    std::unique_ptr<TemplateCatalogue> m_catalogue;
    TemplatePage* m_templatePage = nullptr;
    std::unique_ptr<DesignerController> m_designer;
    QTabWidget* m_pages = nullptr;
    QList<DataPage*> m_dataPages;
    QList<SearchBar*> m_searchBars;
    QueryController* m_queries = nullptr;
    StatusPanels* m_status = nullptr;
    PagesController* m_pagesController = nullptr;
    PrintController* m_print = nullptr;
    PostalController* m_postal = nullptr;
    bool m_started = false;
    int m_shownPage = 0;            // the page shown before the current change
    bool m_returningToPage = false; // going back to a page whose record was kept
};

} // namespace zorvex
