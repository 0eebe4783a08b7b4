/*
 * Keeps the ordered field list for a page's drill-down tree. The left list is edited from the
 * right list of all page fields through the arrow buttons, then saved to the list file or built
 * into a tree. Every action checks m_kind first, so a window opened without a page does nothing.
 * rebuild passes the built nodes out through treeBuilt.
 */
#include "search/ui/drill_list_window.h"

#include "common/prompter.h"
#include "common/screen_centre.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvex {

namespace {

// The dialog is the connection's context, so the slot is not called once the dialog is gone.
// autoDefault is off so that Enter does not press these buttons.
QPushButton* button(const QString& caption, QObject* receiver, const std::function<void()>& slot)
{
    auto* b = new QPushButton(caption);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, receiver, slot);
    return b;
}

} // namespace

DrillListWindow::DrillListWindow(std::optional<PageKind> kind, DataModule& data, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_prompter(prompter), m_drill(data, prompter)
{
    setWindowTitle(Caption);
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("列表窗口检索顺序")), 0, 0);
    m_allHeading = new QLabel;
    grid->addWidget(m_allHeading, 0, 2);
    m_order = new QListWidget;
    m_all = new QListWidget;
    grid->addWidget(m_order, 1, 0);
    grid->addWidget(m_all, 1, 2);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(button(QStringLiteral("←"), this, [this] { addSelected(); }));
    middle->addWidget(button(QStringLiteral("→"), this, [this] { removeSelected(); }));
    middle->addWidget(button(QStringLiteral("↑"), this, [this] { moveUp(); }));
    middle->addWidget(button(QStringLiteral("↓"), this, [this] { moveDown(); }));
    middle->addWidget(button(QStringLiteral("清空"), this, [this] { clearOrder(); }));
    middle->addStretch(1);
    grid->addLayout(middle, 1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(button(QStringLiteral("保存"), this, [this] { save(); }));
    bottom->addWidget(button(QStringLiteral("重生列表"), this, [this] { rebuild(); }));
    bottom->addWidget(button(QStringLiteral("返回"), this, [this] { reject(); }));
    grid->addLayout(bottom, 2, 0, 1, 3);
    // A double-click on the right list works the same as "←".
    connect(m_all, &QListWidget::itemDoubleClicked, this, [this] { addSelected(); });

    if (m_kind) {
        m_allHeading->setText(DrillPage::allFieldsHeading(*m_kind));
        m_all->addItems(m_drill.pageFieldNames(*m_kind));
        // When no list file has been saved, readList's empty result gives an empty order.
        m_order->addItems(m_drill.readList(*m_kind).value_or(QStringList()));
    }
    resize(460, 360);
    move(centredOnScreen(size()));
}

QString DrillListWindow::allFieldsHeading() const
{
    return m_allHeading->text();
}

QStringList DrillListWindow::orderedFields() const
{
    QStringList fields;
    for (int i = 0; i < m_order->count(); ++i)
        fields.append(m_order->item(i)->text());
    return fields;
}

void DrillListWindow::addSelected()
{
    const QListWidgetItem* item = m_all->currentItem();
    // A current item counts only while it is also selected.
    if (!m_kind || !item || !item->isSelected())
        return;
    // The duplicate check ignores case: "Name" is not added when "NAME" is already in the order.
    if (orderedFields().contains(item->text(), Qt::CaseInsensitive))
        return;
    m_order->addItem(item->text());
}

std::optional<int> DrillListWindow::selectedOrderRow(int lowest)
{
    if (!m_kind)
        return std::nullopt;
    const int row = m_order->currentRow();
    // No current item gives row -1, which is below every lowest, so currentItem() is dereferenced
    // only when a row exists. lowest 1 is how moveUp refuses the first row.
    if (row < lowest || !m_order->currentItem()->isSelected()) {
        m_prompter.message(SelectField);
        return std::nullopt;
    }
    return row;
}

void DrillListWindow::removeSelected()
{
    if (const std::optional<int> row = selectedOrderRow(0))
        delete m_order->takeItem(*row);
}

void DrillListWindow::moveUp()
{
    // The first entry cannot move up.
    if (const std::optional<int> row = selectedOrderRow(1)) {
        // The item is taken out and put back one row higher, and the current row follows it so
        // that repeated presses keep moving it.
        m_order->insertItem(*row - 1, m_order->takeItem(*row));
        m_order->setCurrentRow(*row - 1);
    }
}

void DrillListWindow::moveDown()
{
    const std::optional<int> row = selectedOrderRow(0);
    // The last entry cannot move down. This is skipped without a message.
    if (!row || *row == m_order->count() - 1)
        return;
    m_order->insertItem(*row + 1, m_order->takeItem(*row));
    m_order->setCurrentRow(*row + 1);
}

void DrillListWindow::clearOrder()
{
    if (m_kind)
        m_order->clear();
}

void DrillListWindow::save()
{
    if (m_kind)
        m_drill.saveList(*m_kind, orderedFields());
}

void DrillListWindow::rebuild()
{
    if (!m_kind)
        return;
    // No signal is sent when build gives no result.
    if (const auto result = m_drill.build(*m_kind, orderedFields()))
        Q_EMIT treeBuilt(*m_kind, result->nodes);
}

} // namespace zorvex
