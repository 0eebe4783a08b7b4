#pragma once

#include <QHash>
#include <QString>

class QAction;
class QMainWindow;
class QMenuBar;
class QToolBar;

namespace zorvex {

// Every menu and toolbar command of the main window.
enum class MainCommand {
    NewDeleteTable, ImportOrders, ImportPostalCodes, MigrateShop, SaveData, CloseSystem, Exit,
    DeleteCurrentRecord, ClearAllData,
    SearchRecipients, CompoundQuery, BuildSearchLists,
    PostalSplitByCode, PostalQueryByCity, PostalAutoSetting, PostalAutoLookupSave,
    PrintCurrent, BatchPrint,
    AutoSetPrinter, AutoWrap, DefineRecipientContent, DefineSenderContent, CapitalDigits, PostZeroFill,
    AverageColumnWidths, DeleteGridLayout,
    ImportHelp, About,
    SaveSettings, PrintWaybill, PreviewWaybill, ToggleEntryPanel, ShowAll, ReadOnly, Editable,
    First, Prior, Next, Last, AlignLeft, AlignCenter, AlignRight, SortAscending, SortDescending,
};

// Builds the menus and the toolbar of `window` and keeps each command's action. Commands whose
// work is not built yet are created disabled, never wired to something fake.
class MainCommands {
public:
    void build(QMainWindow& window);
    QAction* action(MainCommand command) const { return m_actions.value(command); }

private:
    QAction* add(QMainWindow& window, MainCommand command, const QString& text);
    QHash<MainCommand, QAction*> m_actions;
};

} // namespace zorvex
