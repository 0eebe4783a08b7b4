/*
 * Builds the main window's eight menus and its toolbar and keeps each created QAction in m_actions
 * under its MainCommand, so other code finds it with action(). add is the only place actions are
 * made: each is parented to the window, which owns and deletes it, and each starts disabled.
 * Toolbar commands get a short label on the button and their full text as tooltip.
 */
#include "app/ui/main_commands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace zorvex {

// QHash::insert replaces an existing entry, so adding a command twice makes action() return the
// newer action while the older one stays in its menu.
QAction* MainCommands::add(QMainWindow& window, MainCommand command, const QString& text)
{
    auto* action = new QAction(text, &window);
    // Each action starts disabled and does nothing until other code enables it and connects it.
    action->setEnabled(false);
    m_actions.insert(command, action);
    return action;
}

void MainCommands::build(QMainWindow& window)
{
    using C = MainCommand;
    // menuBar() creates the window's menu bar if it has none yet.
    QMenuBar* bar = window.menuBar();

    QMenu* data = bar->addMenu(QStringLiteral("数据"));
    data->addAction(add(window, C::NewDeleteTable, QStringLiteral("新建/删除表文件")));
    data->addAction(add(window, C::ImportOrders, QStringLiteral("导入淘宝订单数据")));
    data->addAction(add(window, C::ImportPostalCodes, QStringLiteral("导入邮编数据…")));
    data->addAction(add(window, C::MigrateShop, QStringLiteral("迁移旧店铺数据…")));
    data->addAction(add(window, C::SaveData, QStringLiteral("保存数据")));
    data->addSeparator();
    QAction* close = add(window, C::CloseSystem, QStringLiteral("关闭系统"));
    // Shortcuts such as Ctrl+Q, Ctrl+D and F9 only fire while their action is enabled.
    close->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    data->addAction(close);

    QMenu* edit = bar->addMenu(QStringLiteral("编辑"));
    QAction* deleteCurrent = add(window, C::DeleteCurrentRecord, QStringLiteral("删除当前记录"));
    deleteCurrent->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    edit->addAction(deleteCurrent);
    edit->addAction(add(window, C::ClearAllData, QStringLiteral("清空所有数据")));

    QMenu* search = bar->addMenu(QStringLiteral("查询"));
    search->addAction(add(window, C::SearchRecipients, QStringLiteral("查询收信人数据")));
    search->addAction(add(window, C::CompoundQuery, QStringLiteral("综合查询")));
    search->addAction(add(window, C::BuildSearchLists, QStringLiteral("生成数据查询列表")));
    search->addSeparator();
    search->addAction(add(window, C::PostalSplitByCode, QStringLiteral("根据邮政编码划分省市")));
    search->addAction(add(window, C::PostalQueryByCity, QStringLiteral("由省市、县市查询邮政编码")));
    search->addAction(add(window, C::PostalAutoSetting, QStringLiteral("设置自动查询邮政编码")));
    search->addAction(add(window, C::PostalAutoLookupSave, QStringLiteral("自动查询邮编并保存")));

    QMenu* print = bar->addMenu(QStringLiteral("打印"));
    QAction* printCurrent = add(window, C::PrintCurrent, QStringLiteral("打印当前快递单"));
    printCurrent->setShortcut(QKeySequence(Qt::Key_F9));
    print->addAction(printCurrent);
    print->addAction(add(window, C::BatchPrint, QStringLiteral("批量打印现成快递单")));

    QMenu* settings = bar->addMenu(QStringLiteral("设置"));
    QAction* autoPrinter = add(window, C::AutoSetPrinter, QStringLiteral("自动设置打印机"));
    autoPrinter->setCheckable(true);
    settings->addAction(autoPrinter);
    settings->addAction(add(window, C::AutoWrap, QStringLiteral("设置打印自动折行")));
    settings->addSeparator();
    settings->addAction(add(window, C::DefineRecipientContent, QStringLiteral("定义买家打印内容")));
    settings->addAction(add(window, C::DefineSenderContent, QStringLiteral("定义卖家印内容")));
    settings->addAction(add(window, C::CapitalDigits, QStringLiteral("定义大写金额字数")));
    QAction* zeroFill = add(window, C::PostZeroFill, QStringLiteral("邮政编码自动补0"));
    zeroFill->setCheckable(true);
    settings->addAction(zeroFill);
    settings->addSeparator();
    settings->addAction(add(window, C::AverageColumnWidths, QStringLiteral("平均客户数据列宽")));
    settings->addAction(add(window, C::DeleteGridLayout, QStringLiteral("删除当前显示表格参数文件")));

    QMenu* help = bar->addMenu(QStringLiteral("帮助"));
    help->addAction(add(window, C::ImportHelp, QStringLiteral("淘宝数据导入方法")));
    // The & before A makes Alt+A open this menu; Alt+X does the same for the exit menu.
    QMenu* about = bar->addMenu(QStringLiteral("关于[&A]"));
    about->addAction(add(window, C::About, QStringLiteral("关于 Zorvex")));
    QMenu* exitMenu = bar->addMenu(QStringLiteral("退出[&X]"));
    exitMenu->addAction(add(window, C::Exit, QStringLiteral("退出")));

    QToolBar* tools = window.addToolBar(QStringLiteral("工具栏"));
    // QMainWindow's saveState and restoreState identify a toolbar by its objectName.
    tools->setObjectName(QStringLiteral("mainToolBar"));
    tools->setMovable(false);
    // Text only, so each button shows the short label given to setIconText.
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Makes a command's action with its full text, puts the short label on the button and the full
    // text in the tooltip, then returns the action so callers can set more on it.
    const auto tool = [&](MainCommand command, const QString& text, const QString& label) {
        QAction* a = add(window, command, text);
        a->setIconText(label);
        a->setToolTip(text);
        tools->addAction(a);
        return a;
    };
    tool(C::SaveSettings, QStringLiteral("将设置存盘"), QStringLiteral("存盘"));
    tool(C::PrintWaybill, QStringLiteral("打印快递单"), QStringLiteral("打印"));
    tool(C::PreviewWaybill, QStringLiteral("预览快递单打印"), QStringLiteral("预览"));
    tools->addSeparator();
    tool(C::ToggleEntryPanel, QStringLiteral("编辑窗口和表格窗口之间切换"), QStringLiteral("编辑/表格"));
    tool(C::ShowAll, QStringLiteral("显示所有记录"), QStringLiteral("全部"));
    QAction* readOnly = tool(C::ReadOnly, QStringLiteral("不允许修改数据"), QStringLiteral("只读"));
    QAction* editable = tool(C::Editable, QStringLiteral("允许修改数据"), QStringLiteral("可改"));
    // These two are not in a QActionGroup, so checking one here doesn't uncheck the other;
    // Editable starts checked.
    readOnly->setCheckable(true);
    editable->setCheckable(true);
    editable->setChecked(true);
    tools->addSeparator();
    // Record navigation buttons, labelled with arrows because the toolbar shows text only.
    tool(C::First, QStringLiteral("移到首记录"), QStringLiteral("|◀"));
    tool(C::Prior, QStringLiteral("前一个记录"), QStringLiteral("◀"));
    tool(C::Next, QStringLiteral("后一个记录"), QStringLiteral("▶"));
    tool(C::Last, QStringLiteral("移到尾记录"), QStringLiteral("▶|"));
    tools->addSeparator();
    tool(C::AlignLeft, QStringLiteral("左齐"), QStringLiteral("左齐"));
    tool(C::AlignCenter, QStringLiteral("居中"), QStringLiteral("居中"));
    tool(C::AlignRight, QStringLiteral("右齐"), QStringLiteral("右齐"));
    tool(C::SortAscending, QStringLiteral("对当前字段进行升序排列"), QStringLiteral("升序"));
    tool(C::SortDescending, QStringLiteral("对当前字段进行降序排列"), QStringLiteral("降序"));
}

} // namespace zorvex
