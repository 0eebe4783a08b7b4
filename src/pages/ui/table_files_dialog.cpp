/*
 * A fixed-size dialog with a name box, a list of the order tables and create, drop and close
 * buttons. Create and drop each build a TableFiles over the DataModule and run through
 * showingError, which shows any failure with the Prompter. The list is rebuilt from
 * DataModule::orderTables() in four cases: on construction, after a successful create or drop, and
 * whenever the window becomes active again. It keeps the selected name across rebuilds.
 */
#include "pages/ui/table_files_dialog.h"

#include "common/prompter.h"
#include "common/screen_centre.h"
#include "storage/data_module.h"
#include "storage/table_files.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvex {

TableFilesDialog::TableFilesDialog(DataModule& data, Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_data(data), m_prompter(prompter)
{
    setWindowTitle(Caption);
    m_name = new QLineEdit;
    m_name->setMaxLength(TableFiles::MaxNameLength * 2);
    m_list = new QListWidget;
    m_list->setMinimumSize(200, 220);
    m_create = new QPushButton(QStringLiteral("创建新表"));
    m_drop = new QPushButton(QStringLiteral("删除当前表"));
    m_close = new QPushButton(QStringLiteral("返  回"));
    // None of the buttons is auto-default, so Enter in the name box does not press one.
    m_create->setAutoDefault(false);
    m_drop->setAutoDefault(false);
    m_close->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_create);
    buttons->addWidget(m_drop);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请输入新表名称：")), 0, 0);
    layout->addWidget(m_name, 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("已有表文件")), 2, 0);
    layout->addWidget(m_list, 3, 0);
    // The button column sits beside rows 1 to 3, from the name box down to the list.
    layout->addLayout(buttons, 1, 1, 3, 1);
    // With the fixed-size hint, the dialog keeps the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_create, &QPushButton::clicked, this, &TableFilesDialog::createTable);
    connect(m_drop, &QPushButton::clicked, this, &TableFilesDialog::dropTable);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    reloadList();
    adjustSize();
    // Centred only after adjustSize, so the final size is used.
    move(centredOnScreen(size()));
}

void TableFilesDialog::reloadList()
{
    const QListWidgetItem* current = m_list->currentItem();
    // A current item that is not selected counts as no selection, so nothing is restored.
    const QString selected = current && current->isSelected() ? current->text() : QString();
    m_list->clear();
    m_list->addItems(m_data.orderTables());
    if (selected.isEmpty())
        return;
    // Restored by exact text; a name that has gone from the tables leaves the list without a
    // current item.
    const auto items = m_list->findItems(selected, Qt::MatchExactly);
    if (!items.isEmpty())
        m_list->setCurrentItem(items.first());
}

void TableFilesDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // ActivationChange arrives on both gaining and losing focus; only gaining reloads, which picks
    // up tables changed while another window was active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        reloadList();
}

void TableFilesDialog::createTable()
{
    TableFiles files(m_data);
    // On success the new table appears in the list; otherwise focus returns to the name box so the
    // name can be changed.
    const bool created = showingError(m_prompter, [&] { files.create(m_name->text()); });
    if (created)
        reloadList();
    else
        m_name->setFocus();
}

void TableFilesDialog::dropTable()
{
    const QListWidgetItem* item = m_list->currentItem();
    // Same rule as reloadList: a current item must also be selected.
    if (!item || !item->isSelected()) {
        m_prompter.message(TableFiles::NoSelection);
        return;
    }
    const QString name = item->text();
    // The warning comes first; the open table is refused only after it.
    if (!m_prompter.confirm(TableFiles::DropCaption, TableFiles::DropWarning, TableFiles::DropContinue,
                            TableFiles::DropCancel))
        return;
    // A fresh TableFiles is made for each command; nothing is kept between clicks.
    TableFiles files(m_data);
    if (showingError(m_prompter, [&] { files.drop(name); }))
        reloadList();
}

} // namespace zorvex
