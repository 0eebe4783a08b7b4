/*
 * Builds a dialog whose widgets mirror a ContentSlotEditor: each button or list action calls an
 * editor method, then showEditor rewrites the lists, postal field, spacing and alignment from the
 * editor's state. m_showing is true while showEditor writes to the widgets, so the change signals
 * those writes raise are not fed back into the editor. Every button is kept in m_buttons so
 * button() can find it by caption.
 */
#include "designer/ui/content_slot_dialog.h"

#include "common/screen_centre.h"
#include "designer/ui/enter_key_filter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace zorvex {

ContentSlotDialog::ContentSlotDialog(ContentSlotEditor& editor, QWidget* parent)
    : QDialog(parent)
    , m_editor(editor)
{
    setWindowTitle(editor.caption());
    m_available = new QListWidget;
    m_chosen = new QListWidget;
    m_postal = new QListWidget;
    // The box holds at most one postal field, so it is fixed at one text line plus a margin and
    // never scrolls.
    m_postal->setFixedHeight(m_postal->fontMetrics().height() + 8);
    m_postal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_spacing = new QSpinBox;
    m_spacing->setRange(ContentSlotEditor::SpacingMinimum, ContentSlotEditor::SpacingMaximum);
    m_spacing->setSingleStep(ContentSlotEditor::SpacingStep);
    m_alignment = new QComboBox;
    m_alignment->addItems(ContentSlotEditor::Alignments);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    addButton(QStringLiteral("添加"), &ContentSlotEditor::add);
    addButton(QStringLiteral("全选"), &ContentSlotEditor::addAll);
    addButton(QStringLiteral("上移"), &ContentSlotEditor::moveUp);
    addButton(QStringLiteral("下移"), &ContentSlotEditor::moveDown);
    addButton(QStringLiteral("删除"), &ContentSlotEditor::remove);
    addButton(QStringLiteral("全删除"), &ContentSlotEditor::removeAll);
    // Only the six buttons added so far go in the middle column; the arrow, 保存 and 返回 buttons are
    // placed in the rows below.
    for (QPushButton* b : m_buttons)
        middle->addWidget(b);
    middle->addStretch();

    QPushButton* down = addButton(QStringLiteral("↓"), &ContentSlotEditor::takePostal);
    down->setToolTip(QStringLiteral("打印内容下移"));
    QPushButton* up = addButton(QStringLiteral("↑"), &ContentSlotEditor::clearPostal);
    up->setToolTip(QStringLiteral("打印内容上移"));
    QPushButton* save = addButton(QStringLiteral("保存"), &ContentSlotEditor::store);
    auto* back = new QPushButton(QStringLiteral("返回"));
    // Enter closes nothing here: the picks wait for "保存", and only 返回, Esc or the close box leave.
    back->setAutoDefault(false);
    // Kept in m_buttons so button() finds it, even though it calls no editor method.
    m_buttons.append(back);
    // 返回 closes as Accepted without calling the editor; picks not stored through 保存 are not
    // written to the record.
    connect(back, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("客户资料字段列表")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("打印字段列表")), 0, 2);
    grid->addWidget(m_available, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_chosen, 1, 2);

    auto* postalRow = new QHBoxLayout;
    postalRow->addWidget(down);
    postalRow->addWidget(up);
    postalRow->addWidget(new QLabel(QStringLiteral("邮政编码")));
    postalRow->addWidget(m_postal, 1);
    auto* settingsRow = new QHBoxLayout;
    settingsRow->addWidget(new QLabel(QStringLiteral("邮编间距")));
    settingsRow->addWidget(m_spacing);
    settingsRow->addWidget(new QLabel(QStringLiteral("0.1mm")));
    auto* alignmentLabel = new QLabel(QStringLiteral("对齐方式"));
    settingsRow->addSpacing(16);
    settingsRow->addWidget(alignmentLabel);
    settingsRow->addWidget(m_alignment);
    settingsRow->addStretch();
    settingsRow->addWidget(save);
    settingsRow->addWidget(back);
    // The alignment label and box show only when the editor has an alignment.
    alignmentLabel->setVisible(editor.hasAlignment());
    m_alignment->setVisible(editor.hasAlignment());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(postalRow);
    layout->addLayout(settingsRow);
    resize(560, 440);

    // A row change the user makes only informs the editor; changes made by showEditor are skipped.
    connect(m_available, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing)
            m_editor.selectAvailable(row);
    });
    // Selecting and adding in one step, then showing the editor's new state, makes a double-click
    // equal to 添加 on the clicked item.
    connect(m_available, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_editor.selectAvailable(m_available->row(item));
        m_editor.add();
        showEditor();
    });
    // A user's row change in the chosen list is passed on, and every widget is then shown again
    // from the editor.
    connect(m_chosen, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_showing)
            return;
        m_editor.selectChosen(row);
        showEditor();
    });
    connect(m_spacing, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_showing)
            m_editor.setSpacing(value);
    });
    // activated fires only on a user's choice, not on setCurrentText in showEditor, so no
    // m_showing check is needed here.
    connect(m_alignment, &QComboBox::activated, this, [this](int index) {
        m_editor.chooseAlignment(m_alignment->itemText(index));
        showEditor();
    });
    EnterKeyFilter::install(*this);
    showEditor();
}

// Wraps an editor member function so that a click calls it on m_editor and then shows the editor
// again. The button is stored in m_buttons but not placed; the caller lays it out.
QPushButton* ContentSlotDialog::addButton(const QString& text, void (ContentSlotEditor::*action)())
{
    auto* b = new QPushButton(text);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, editor = &m_editor, action] {
        (editor->*action)();
        showEditor();
    });
    m_buttons.append(b);
    return b;
}

// Returns the first button whose caption matches exactly, or nullptr.
QPushButton* ContentSlotDialog::button(const QString& text) const
{
    for (QPushButton* b : m_buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

void ContentSlotDialog::showEditor()
{
    m_showing = true;
    // The available list is rebuilt only when its count differs from the editor's; otherwise only
    // its current row is set.
    if (m_available->count() != m_editor.available().size()) {
        m_available->clear();
        m_available->addItems(m_editor.available());
    }
    m_available->setCurrentRow(m_editor.availableRow());
    // The chosen list is rebuilt on every call, since editor actions reorder and remove its
    // entries.
    m_chosen->clear();
    m_chosen->addItems(m_editor.chosen());
    m_chosen->setCurrentRow(m_editor.chosenRow());
    m_postal->clear();
    // The postal box shows one field, or stays empty when the editor has none.
    if (!m_editor.postalField().isEmpty())
        m_postal->addItem(m_editor.postalField());
    m_spacing->setValue(m_editor.spacing());
    m_alignment->setCurrentText(m_editor.alignmentShown());
    // Cleared only after every widget write, so none of their signals reach the editor.
    m_showing = false;
}

void ContentSlotDialog::centreOnScreen()
{
    move(centredOnScreen(size()));
}

} // namespace zorvex
