/*
 * Builds the main window as a tab widget whose tab 0 is the template page and whose tabs 1 to 4
 * are data pages, so a tab index minus one picks a page from m_dataPages. The constructor wires
 * the commands in a fixed order. wirePageCommands creates the pages controller that wireDesigner
 * and the entry panels use, and wireDesigner creates the print controller that every later wiring
 * step connects to. Most changes of record, page, template or setting end in
 * PrintController::bind. The start-up sequence runs once, after the first show. Leaving a data
 * page or closing the window first asks the data pages to settle a record being edited.
 */
#include "app/ui/main_window.h"

#include "app/startup_sequence.h"
#include "app/ui/start_tip_dialog.h"
#include "app/ui/status_panels.h"
#include "app/ui/waiting_dialog.h"
#include "common/error.h"
#include "common/prompter.h"
#include "common/screen_centre.h"
#include "import/ui/import_controller.h"
#include "migrate/ui/migration_dialog.h"
#include "postal/ui/postal_controller.h"
#include "pages/ui/entry_panel.h"
#include "pages/ui/table_files_dialog.h"
#include "print/ui/print_settings_controller.h"
#include "designer/ui/designer_controller.h"
#include "print/ui/batch_print_dialog.h"
#include "print/ui/print_controller.h"
#include "print/ui/print_log_settings_dialog.h"
#include "print/ui/preview_controller.h"
#include "search/ui/yes_no_prompt.h"
#include "search/ui/search_bar.h"
#include "search/ui/query_controller.h"
#include "search/ui/search_dialog.h"
#include "storage/data_module.h"
#include "storage/shop_access.h"
#include "template/template_catalogue.h"
#include "template/template_session.h"
#include "template/ui/template_page.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zorvex {

MainWindow::MainWindow(DataModule& data, Prompter& prompter, Options options, QWidget* parent)
    : QMainWindow(parent), m_data(data), m_prompter(prompter), m_options(options),
      m_templateSession(std::make_unique<TemplateSession>(data.appDir())),
      m_catalogue(std::make_unique<TemplateCatalogue>(*m_templateSession, prompter))
{
    setWindowTitle(QStringLiteral("Zorvex1.0"));
    // The commands come first because action(), which every wiring step below calls, reads them
    // from m_commands.
    m_commands.build(*this);
    buildPages();
    // The status panels are created after buildPages; the lambdas connected there touch m_status
    // only when a signal fires later.
    m_status = new StatusPanels(this);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(m_status, 1);
    // Keep this order: the pages controller, the designer and the print controller, and the postal
    // controller are each created before the steps after them connect to them.
    wireCommands();
    wirePageCommands();
    wireDesigner();
    wireBatchPrinting();
    wirePostal();
    wireSearch();
    resize(1180, 760);
    // Centring uses the size just set by resize, so the two calls cannot swap.
    move(centredOnScreen(size()));
}

// Defined here rather than in the header, so that the types held by the unique_ptr members, only
// forward-declared there, are complete when they are destroyed.
MainWindow::~MainWindow() = default;

void MainWindow::buildPages()
{
    m_pages = new QTabWidget(this);
    m_templatePage = new TemplatePage(*m_templateSession, *m_catalogue, m_pages);
    m_pages->addTab(m_templatePage, QStringLiteral("快递单设置"));

    // The list order fixes the tab index mapping: Orders lands on tab 1 and m_dataPages[0],
    // Senders on tab 2, PrintLog on tab 3 and Postal on tab 4 and m_dataPages[3].
    const QList<QPair<DataPage::Kind, QString>> pages = {
        {DataPage::Kind::Orders, QStringLiteral("订单数据")},
        {DataPage::Kind::Senders, QStringLiteral("卖家数据")},
        {DataPage::Kind::PrintLog, QStringLiteral("打印查询")},
        {DataPage::Kind::Postal, QStringLiteral("邮编查询")},
    };
    for (const auto& [kind, caption] : pages) {
        auto* page = new DataPage(kind, m_data, m_prompter, m_pages);
        m_dataPages.append(page);
        m_pages->addTab(page, caption);
        // The bar is appended to m_searchBars in the same order as its page in m_dataPages, and
        // searchBar relies on that pairing by position.
        auto* bar = new SearchBar(*page, m_data, m_prompter, page);
        bar->showRememberedField();
        page->addToButtonBar(bar);
        m_searchBars.append(bar);
        // A count from a page that is not active is dropped; onPageChanged shows that page's count
        // when it becomes current.
        connect(page, &DataPage::countTextChanged, this, [this, page](const QString& text) {
            if (activeDataPage() == page)
                m_status->setCount(text);
        });
    }
    DataPage* orders = dataPage(DataPage::Kind::Orders);
    connect(orders, &DataPage::tableChosen, this, &MainWindow::openOrderTable);
    // The orders page's table list is refilled from the data module each time it reports a change
    // in the order tables.
    connect(&m_data, &DataModule::orderTablesChanged, this, [this, orders] { orders->setTables(m_data.orderTables()); });
    // Connected only after the tabs are added, so the currentChanged that QTabWidget emits for the
    // first tab never reaches onPageChanged while m_status is still null.
    connect(m_pages, &QTabWidget::currentChanged, this, &MainWindow::onPageChanged);
    setCentralWidget(m_pages);
}

DataPage* MainWindow::dataPage(DataPage::Kind kind) const
{
    // A linear search over the four pages that returns the first page of that kind, or nullptr for
    // a kind not in the list.
    for (DataPage* page : m_dataPages) {
        if (page->kind() == kind)
            return page;
    }
    return nullptr;
}

SearchBar* MainWindow::searchBar(DataPage::Kind kind) const
{
    // An unknown kind gives nullptr, indexOf gives -1, and the result is nullptr.
    const int index = m_dataPages.indexOf(dataPage(kind));
    return index >= 0 ? m_searchBars.value(index) : nullptr;
}

void MainWindow::wireSearch()
{
    QAction* open = action(MainCommand::SearchRecipients);
    open->setEnabled(true);
    connect(open, &QAction::triggered, this, &MainWindow::openSearchDialog);
    // Drill-down trees, the list window and the compound query, which each page's "查询" opens.
    m_queries = new QueryController(
        m_dataPages, [this] { return m_pages->currentIndex() >= 1 ? m_dataPages.value(m_pages->currentIndex() - 1) : nullptr; },
        m_data, m_prompter, this);
    // The current-page getter passed above returns nullptr on tab 0, whereas activeDataPage falls
    // back to the orders page there.
    m_queries->loadTrees();
    connect(m_queries, &QueryController::statusChanged, m_status, &StatusPanels::setMessage);
    // m_print already exists here because wireDesigner ran earlier in the constructor.
    connect(m_queries, &QueryController::queried, m_print, &PrintController::bind);
    for (const MainCommand command : {MainCommand::CompoundQuery, MainCommand::BuildSearchLists})
        action(command)->setEnabled(true);
    connect(action(MainCommand::CompoundQuery), &QAction::triggered, m_queries, &QueryController::openCompoundQuery);
    connect(action(MainCommand::BuildSearchLists), &QAction::triggered, m_queries, &QueryController::openListWindow);
    for (DataPage* page : m_dataPages) {
        // A page without a "查询" button is skipped.
        if (QPushButton* button = page->button(QStringLiteral("查询"))) {
            button->setEnabled(true);
            connect(button, &QPushButton::clicked, m_queries, &QueryController::openCompoundQuery);
        }
    }
}

void MainWindow::openSearchDialog()
{
    // The dialog is local and modal, so its connection to bind lasts only as long as this exec.
    SearchDialog dialog(m_data, m_prompter, this);
    connect(&dialog, &SearchDialog::searched, m_print, &PrintController::bind);
    dialog.exec();
}

DataPage* MainWindow::activeDataPage() const
{
    // The template page shows the orders count, as the orders navigator stays bound to it.
    const int index = m_pages->currentIndex();
    // Example: tab 2 gives m_dataPages[1], the senders page, and tab 0 gives the orders page.
    return index >= 1 ? m_dataPages.value(index - 1) : dataPage(DataPage::Kind::Orders);
}

void MainWindow::wireCommands()
{
    using C = MainCommand;
    for (C c : {C::CloseSystem, C::Exit, C::DeleteCurrentRecord, C::ImportHelp, C::About, C::First, C::Prior, C::Next, C::Last})
        action(c)->setEnabled(true);
    connect(action(C::CloseSystem), &QAction::triggered, this, &QWidget::close);
    connect(action(C::Exit), &QAction::triggered, this, &QWidget::close);
    connect(action(C::ImportHelp), &QAction::triggered, this, [this] {
        StartTipDialog(m_data.appDir(), this).exec();
    });
    connect(action(C::About), &QAction::triggered, this, [this] {
        QMessageBox::about(this, QStringLiteral("关于 Zorvex"),
                           QStringLiteral("Zorvex 1.0\n快递单打印与订单管理"));
    });
    // navigate takes a pointer to a Dataset member. It does nothing when no page is active or the
    // page's dataset is closed, and otherwise runs the move inside showingError with the prompter.
    const auto navigate = [this](void (Dataset::*move)()) {
        DataPage* page = activeDataPage();
        if (!page || !page->dataset().isOpen())
            return;
        showingError(m_prompter, [&] { (page->dataset().*move)(); });
    };
    // [=] copies navigate, and with it this, into each of the four connections.
    connect(action(C::First), &QAction::triggered, this, [=] { navigate(&Dataset::first); });
    connect(action(C::Prior), &QAction::triggered, this, [=] { navigate(&Dataset::prior); });
    connect(action(C::Next), &QAction::triggered, this, [=] { navigate(&Dataset::next); });
    connect(action(C::Last), &QAction::triggered, this, [=] { navigate(&Dataset::last); });

    // Order-table files: the window re-lists the tables; the orders page follows the data module.
    action(C::NewDeleteTable)->setEnabled(true);
    connect(action(C::NewDeleteTable), &QAction::triggered, this, [this] {
        TableFilesDialog(m_data, m_prompter, this).exec();
    });

    // Marketplace order import.
    auto* importer = new ImportController(m_data, m_prompter, this);
    action(C::ImportOrders)->setEnabled(true);
    // The importer has this window as its Qt parent, so it lives as long as the window and is
    // triggered through its run slot.
    connect(action(C::ImportOrders), &QAction::triggered, importer, &ImportController::run);

    action(C::MigrateShop)->setEnabled(true);
    connect(action(C::MigrateShop), &QAction::triggered, this, &MainWindow::migrateShop);
}

void MainWindow::migrateShop()
{
    // No folder chosen means no migration and no change.
    const std::optional<QString> folder = m_prompter.openFolderName(MigrationFolderCaption, QDir::homePath());
    if (!folder)
        return;
    MigrationDialog dialog(*folder, m_data.appDir(), this);
    dialog.exec();
    // When the dialog reports no migration, this window simply keeps running on its folder.
    if (!dialog.migrated())
        return;
    // Every connection of this window still reads the folder that was moved aside.
    if (m_options.restart) {
        // A restart callback, when one is set, takes over, and the return skips starting a new
        // process.
        m_options.restart();
        return;
    }
    // Without a callback, a new process of this program starts on the same folder root through
    // --appdir. close() then goes through closeEvent, which still settles any edited record.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {QStringLiteral("--appdir"), m_data.appDir().root()});
    close();
}

void MainWindow::wirePageCommands()
{
    using C = MainCommand;
    PageActions actions;
    actions.toggleEntryPanel = action(C::ToggleEntryPanel);
    actions.showAll = action(C::ShowAll);
    actions.readOnly = action(C::ReadOnly);
    actions.editable = action(C::Editable);
    actions.alignLeft = action(C::AlignLeft);
    actions.alignCenter = action(C::AlignCenter);
    actions.alignRight = action(C::AlignRight);
    actions.sortAscending = action(C::SortAscending);
    actions.sortDescending = action(C::SortDescending);
    actions.clearAll = action(C::ClearAllData);
    actions.averageColumnWidths = action(C::AverageColumnWidths);
    actions.deleteGridLayout = action(C::DeleteGridLayout);
    // Created before wireDesigner, whose save step calls it, and before wireEntryPanels, which
    // reads its read-only state.
    m_pagesController = new PagesController(*m_pages, m_dataPages, actions, this);
}

// The layout designer: canvas editing, content dialogs and the template part
// of the save command.
void MainWindow::wireDesigner()
{
    using C = MainCommand;
    // The field-name getters are lambdas, so the designer reads the orders' and senders' field
    // names when it asks for them, not as they are at wiring time.
    const DesignerController::Parts parts{
        *m_templateSession, *m_catalogue, *m_templatePage, m_prompter,
        [this] { return m_data.orders().fieldNames(); },
        [this] { return m_data.senders().fieldNames(); },
    };
    DesignerController::Actions actions;
    actions.defineRecipientContent = action(C::DefineRecipientContent);
    actions.defineSenderContent = action(C::DefineSenderContent);
    actions.saveData = action(C::SaveData);
    actions.saveSettings = action(C::SaveSettings);
    actions.autoSetPrinter = action(C::AutoSetPrinter);
    actions.postZeroFill = action(C::PostZeroFill);
    // The print, preview and print-settings controllers below all take m_designer->editor(), so
    // the designer must exist first.
    m_designer = std::make_unique<DesignerController>(parts, actions);
    connect(m_designer.get(), &DesignerController::statusMessage, m_status, &StatusPanels::setMessage);
    // The save command also writes the grid layouts of the four data pages.
    m_designer->addSaveStep([this] { m_pagesController->saveLayouts(); });

    // Printing: binding follows every change of record, page or template.
    PrintController::Actions printActions;
    printActions.printCurrent = action(C::PrintCurrent);
    printActions.printWaybill = action(C::PrintWaybill);
    printActions.autoSetPrinter = action(C::AutoSetPrinter);
    m_print = new PrintController(m_data, *m_templateSession, m_designer->editor(), m_prompter, this, printActions);
    connect(m_catalogue.get(), &TemplateCatalogue::templateOpened, m_print, &PrintController::bind);
    // A tab change rebinds as well, in addition to the onPageChanged slot connected in buildPages.
    connect(m_pages, &QTabWidget::currentChanged, m_print, &PrintController::bind);
    // The toolbar's preview: label sheets for a label template, else the form.
    new PreviewController(
        m_data, *m_templateSession, m_designer->editor(), m_prompter, *m_print,
        [this](const QString& question) { return YesNoPrompt::ask(this, question) == 1; }, this, action(C::PreviewWaybill));
    // Zero-filled postal codes show at once.
    connect(action(C::PostZeroFill), &QAction::triggered, m_print, &PrintController::bind);
    // Wrap settings and the number of capital boxes; a wrap change asks for a binding.
    auto* printSettings = new PrintSettingsController(m_designer->editor(), m_prompter,
                                {action(C::AutoWrap), action(C::CapitalDigits)}, this, this);
    connect(printSettings, &PrintSettingsController::rebindRequested, m_print, &PrintController::bind);
}

void MainWindow::onPageChanged(int index)
{
    // The page left may hold a record being edited: it is settled first, and kept means
    // staying on that page.
    if (!m_returningToPage) {
        // A settle happens only when a data page was shown, the target is a different page, and
        // settleRecord refuses. Example: with tab 2 shown and tab 4 clicked, the senders page is
        // asked; if it refuses, tab 2 comes back.
        if (DataPage* left = m_dataPages.value(m_shownPage - 1); left && left != m_dataPages.value(index - 1)
                                                                  && !left->settleRecord()) {
            // The flag is set around the switch back, so the nested currentChanged skips the
            // settle and only records that tab as shown and refreshes the count.
            m_returningToPage = true;
            m_pages->setCurrentIndex(m_shownPage);
            m_returningToPage = false;
            return;
        }
    }
    m_shownPage = m_pages->currentIndex();
    if (DataPage* page = activeDataPage())
        m_status->setCount(page->countText());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Nothing typed goes unasked: a record being edited on any page is saved, dropped or kept.
    for (DataPage* page : m_dataPages) {
        // The first page that refuses becomes current so its record is visible, the close is
        // ignored, and the pages after it are not asked.
        if (!page->settleRecord()) {
            m_pages->setCurrentWidget(page);
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // showEvent can run again after a hide, so only a window that has not started schedules the
    // sequence. The zero-delay timer runs it from the event loop after this show has finished, and
    // the guard inside runStartupSequence covers a second show arriving before it fires.
    if (!m_started)
        QTimer::singleShot(0, this, [this] { runStartupSequence(); });
}

void MainWindow::openOrderTable(const QString& table)
{
    DataPage* orders = dataPage(DataPage::Kind::Orders);
    // An empty name opens nothing and only refreshes the count.
    if (table.isEmpty()) {
        m_status->setCount(orders->countText());
        return;
    }
    // If the edited record is kept, the list goes back to the table still open, so the list and
    // the data agree.
    if (!orders->settleRecord()) {
        // The record stays, and so does the table it belongs to.
        orders->selectTable(m_data.currentTableName());
        return;
    }
    try {
        // The work runs under the waiting dialog, and an Error it throws reaches the catch below.
        WaitingDialog::run(this, [&] { m_data.openOrderTable(table); });
    } catch (const Error& e) {
        // A server that cannot be reached again is named; a table that will not open is not.
        const Dataset& dataset = m_data.orders();
        // The connection counts as lost only when the orders dataset has a dialect and that
        // dialect reports its database lost; otherwise the fixed message is shown.
        const bool lost = dataset.dialect() && dataset.dialect()->isConnectionLost(dataset.database());
        m_prompter.message(lost ? e.message() : QStringLiteral("不能打开表文件！"));
        // On failure the list is pointed back at the table the data module still has open.
        orders->selectTable(m_data.currentTableName());
        return;
    }
    orders->selectTable(table);
    // The pages controller is told only after the table opened and was selected.
    m_pagesController->orderTableOpened();
    m_status->setCount(orders->countText());
}

void MainWindow::openDefaultOrderDatabase()
{
    // When the database fails to open, the message is shown and the title and tables stay as they
    // were.
    if (!m_shop.openOrderDatabase()) {
        m_prompter.message(ShopAccess::MissingOrderDatabase);
        return;
    }
    setWindowTitle(CaptionHead + m_data.orderDatabaseName());
    // The first listed table opens; an empty list leaves the orders page without a table.
    if (!m_data.orderTables().isEmpty())
        openOrderTable(m_data.orderTables().first());
}

void MainWindow::openServerOrders()
{
    // When connectServer fails, the title and the tables from the earlier step stay as they were.
    if (!m_shop.connectServer())
        return;
    setWindowTitle(CaptionHead + QStringLiteral("SQL Server"));
    if (!m_data.orderTables().isEmpty())
        openOrderTable(m_data.orderTables().first());
}

QStringList MainWindow::runStartupSequence()
{
    // A second call returns an empty list without running anything.
    if (m_started)
        return {};
    // Set before the steps run, so a call made while they run returns at once.
    m_started = true;
    StartupSequence steps;
    steps.add(QStringLiteral("打开订单数据库"), [this] { openDefaultOrderDatabase(); });
    steps.add(QStringLiteral("连接用户自身数据库"), [this] { m_shop.connectOwnData(); });
    // Steps on a database that failed to connect are skipped: its failure was already reported.
    const auto ownDataOpen = [this] { return m_data.databases().ownData().isOpen(); };
    const auto printLogOpen = [this] { return m_data.databases().printLog().isOpen(); };
    steps.add(QStringLiteral("打开邮政编码表"), [=, this] { if (ownDataOpen()) m_shop.openPostalTable(); });
    steps.add(QStringLiteral("打开卖家数据表"), [=, this] { if (ownDataOpen()) m_shop.openSenders(); });
    // The server step runs after the default database; when it connects, it retitles the window
    // and opens the first table again.
    steps.add(QStringLiteral("连接 SQL Server"), [this] { openServerOrders(); });
    steps.add(QStringLiteral("连接打印记录数据库"), [this] { m_shop.connectPrintLog(); });
    steps.add(QStringLiteral("打开打印记录表"), [=, this] { if (printLogOpen()) m_shop.openPrintLogTable(); });
    steps.add(QStringLiteral("打开默认快递单"), [this] { m_templatePage->openDefaultTemplate(); });
    // Binding comes after the default template and the first table have been opened by earlier
    // steps.
    steps.add(QStringLiteral("读取查询邮编设置"), [this] {
        m_shop.loadAddressLookup();
        m_print->bind();
    });
    steps.add(QStringLiteral("设置状态栏"), [this] {
        // The orders count is set after every step that opens a table has run.
        m_status->setCount(dataPage(DataPage::Kind::Orders)->countText());
    });
    steps.add(QStringLiteral("读取商函编号"), [=, this] { if (ownDataOpen()) m_shop.readCounter(); });
    const QStringList failed = steps.run(m_prompter);
    // A folder this user cannot write is shown read-only; switching to editing stays possible,
    // and the first write then names the file it could not write.
    if (!m_data.appDir().isWritable())
        m_pagesController->setReadOnly(true);
    if (m_options.showStartTip)
        showStartTip();
    return failed;
}

void MainWindow::showStartTip()
{
    if (StartTipDialog::shouldShow(m_data.appDir()))
        StartTipDialog(m_data.appDir(), this).exec();
}

void MainWindow::wireBatchPrinting()
{
    QAction* batch = action(MainCommand::BatchPrint);
    batch->setEnabled(true);
    connect(batch, &QAction::triggered, this, [this] {
        // The orders page is looked up on each trigger, and selectedRows is read when the batch
        // dialog asks for the rows, not when the dialog is built.
        DataPage* orders = dataPage(DataPage::Kind::Orders);
        const BatchPrintDialog::Parts parts{m_data, *m_templateSession, m_designer->editor(), m_prompter,
                                            [orders] { return orders->selectedRows(); }};
        // After the modal batch returns, the current order is bound again.
        BatchPrintDialog::runModal(parts, this);
        // The form shows the current order again after the batch bound the others.
        m_print->bind();
    });

    // The print-log page always exists here, but a page without a "设置" button leaves this step
    // out.
    if (QPushButton* settings = dataPage(DataPage::Kind::PrintLog)->button(QStringLiteral("设置"))) {
        settings->setEnabled(true);
        settings->setToolTip(QStringLiteral("设置打印记录参数"));
        connect(settings, &QPushButton::clicked, this, [this] {
            // The dialog gets the order fields only while the orders table is open, otherwise an
            // empty list.
            PrintLogSettingsDialog dialog(m_data.orders().isOpen() ? m_data.orders().fieldNames() : QStringList(),
                                          m_templateSession->record(), this);
            dialog.exec();
        });
    }
}

void MainWindow::wirePostal()
{
    using C = MainCommand;
    const PostalController::Parts parts{m_data, *m_templateSession, m_prompter, this, dataPage(DataPage::Kind::Postal)};
    PostalController::Actions actions;
    actions.fillCitiesFromCodes = action(C::PostalSplitByCode);
    actions.fillCodesFromCities = action(C::PostalQueryByCity);
    actions.addressSettings = action(C::PostalAutoSetting);
    actions.fillCodesFromAddresses = action(C::PostalAutoLookupSave);
    actions.zeroFill = action(C::PostZeroFill);
    m_postal = new PostalController(parts, actions, this);
    connect(m_postal, &PostalController::statusMessage, m_status, &StatusPanels::setMessage);
    connect(m_postal, &PostalController::rebindRequested, m_print, &PrintController::bind);
    // An opened template reaches the postal controller as well as the print controller.
    connect(m_catalogue.get(), &TemplateCatalogue::templateOpened, m_postal, &PostalController::templateOpened);
    action(C::ImportPostalCodes)->setEnabled(true);
    connect(action(C::ImportPostalCodes), &QAction::triggered, m_postal, &PostalController::importTable);
    // Called here because the orders panel needs m_postal->fill(), which exists only from this
    // point.
    wireEntryPanels();
}

void MainWindow::wireEntryPanels()
{
    for (DataPage::Kind kind : {DataPage::Kind::Orders, DataPage::Kind::Senders}) {
        DataPage* page = dataPage(kind);
        auto* panel = new EntryPanel(kind, page->dataset(), m_data.appDir(), m_prompter);
        // The panel copies the pages controller's read-only state at the time of wiring.
        panel->setReadOnly(m_pagesController->isReadOnly());
        // Only the orders panel gets postal lookups; the sxrPost field name is read from the
        // template record each time the lambda is called, so a template opened later is followed.
        if (kind == DataPage::Kind::Orders)
            panel->setPostalLookups(&m_postal->fill(), [this] { return m_templateSession->record().sxrPost().fieldName; });
        // What the panel writes into a record shows on the form at once.
        connect(panel, &EntryPanel::recordChanged, m_print, &PrintController::bind);
        page->setEntryPanel(panel);
    }
}

} // namespace zorvex
