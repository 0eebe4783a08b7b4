/*
 * Builds the field-order dialog around a FieldOrderList, which holds the table's fields and the
 * chosen ones and carries out every change; the two list widgets only display it. Each button or
 * double-click passes the selected rows to that list. apply() then either shows the list's message
 * or redraws the chosen list with the row the list selected. 保存 writes the chosen fields to the
 * page kind's edit-field list file through showingError.
 */
#include "pages/ui/field_order_dialog.h"

#include "common/app_dir.h"
#include "common/prompter.h"
#include "common/screen_centre.h"
#include "pages/edit_field_list.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace zorvex {

FieldOrderDialog::FieldOrderDialog(PageKind kind, const QStringList& tableFields, const AppDir& appDir,
                                   Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_path(appDir.path(EditFieldList::fileFor(kind))), m_prompter(prompter)
{
    setWindowTitle(Caption);
    // The search field list starts the right list; the page's own list replaces it when present.
    m_lists.setChosen(EditFieldList::read(appDir.path(SearchListFile)));
    m_lists.setAll(tableFields);
    // Only an existing regular file counts; when it is missing, the search field list stays as the
    // starting choice.
    if (QFileInfo(m_path).isFile())
        m_lists.setChosen(EditFieldList::read(m_path));

    m_allList = new QListWidget;
    m_allList->setObjectName(QStringLiteral("allFields"));
    m_allList->addItems(m_lists.all());
    m_chosenList = new QListWidget;
    m_chosenList->setObjectName(QStringLiteral("chosenFields"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("数据所有字段")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("编辑字段列表")), 0, 2);
    grid->addWidget(m_allList, 1, 0);
    grid->addWidget(m_chosenList, 1, 2);

    auto* buttons = new QVBoxLayout;
    // Each caption is also the button's object name, which button() finds with findChild; 返回 is
    // the dialog's own reject.
    const QList<QPair<QString, void (FieldOrderDialog::*)()>> commands = {
        {QStringLiteral("添加"), &FieldOrderDialog::add},
        {QStringLiteral("全选"), &FieldOrderDialog::chooseAll},
        {QStringLiteral("上移"), &FieldOrderDialog::moveUp},
        {QStringLiteral("下移"), &FieldOrderDialog::moveDown},
        {QStringLiteral("删除"), &FieldOrderDialog::remove},
        {QStringLiteral("全删除"), &FieldOrderDialog::clearChosen},
        {QStringLiteral("保存"), &FieldOrderDialog::save},
        {QStringLiteral("返回"), &QDialog::reject},
    };
    for (const auto& [caption, command] : commands) {
        auto* button = new QPushButton(caption);
        button->setObjectName(caption);
        // Enter in a list never presses a button and closes the dialog.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, command);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, 1, 1);
    // Double-clicking a field does the same as 添加.
    connect(m_allList, &QListWidget::itemDoubleClicked, this, &FieldOrderDialog::add);

    auto* status = new QStatusBar;
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(QStringLiteral("提示")));
    status->addWidget(new QLabel(QStringLiteral("在这里您可以调整编辑窗口显示的字段内容和顺序")), 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(status);
    // The dialog opens with no row selected in the chosen list.
    showChosen(-1);
    resize(520, 420);
    move(centredOnScreen(size()));
}

QPushButton* FieldOrderDialog::button(const QString& caption) const
{
    return findChild<QPushButton*>(caption);
}

void FieldOrderDialog::showChosen(int selected)
{
    m_chosenList->clear();
    m_chosenList->addItems(m_lists.chosen());
    // A row of -1 leaves the chosen list without a current row.
    m_chosenList->setCurrentRow(selected);
}

void FieldOrderDialog::apply(const FieldOrderList::Outcome& outcome)
{
    // A message means the list refused the change, so the displayed list is left as it was.
    if (!outcome.message.isEmpty()) {
        m_prompter.message(outcome.message);
        return;
    }
    showChosen(outcome.selected);
}

namespace {

// The selected row of `list`, -1 when nothing is selected.
int selectedRow(const QListWidget& list)
{
    const QList<QListWidgetItem*> items = list.selectedItems();
    return items.isEmpty() ? -1 : list.row(items.first());
}

} // namespace

void FieldOrderDialog::add()
{
    // 添加 passes both selections to the list, each -1 when nothing is selected.
    apply(m_lists.add(selectedRow(*m_allList), selectedRow(*m_chosenList)));
}

void FieldOrderDialog::chooseAll()
{
    m_lists.chooseAll();
    showChosen(-1);
}

void FieldOrderDialog::moveUp()
{
    apply(m_lists.moveUp(selectedRow(*m_chosenList)));
}

void FieldOrderDialog::moveDown()
{
    apply(m_lists.moveDown(selectedRow(*m_chosenList)));
}

void FieldOrderDialog::remove()
{
    apply(m_lists.remove(selectedRow(*m_chosenList)));
}

void FieldOrderDialog::clearChosen()
{
    m_lists.clear();
    showChosen(-1);
}

void FieldOrderDialog::save()
{
    // A write error is shown, and the dialog stays open either way.
    showingError(m_prompter, [this] { EditFieldList::write(m_path, m_lists.chosen()); });
}

} // namespace zorvex
