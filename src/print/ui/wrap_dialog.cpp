/*
 * Lays out the wrap dialog and drives it from two lists. Choosing a group fills the slot list from
 * WrapSettings, and choosing a slot loads its margin and gap into the spin boxes. Each arrow step
 * on either box writes both values back and emits settingsChanged. 保存 writes the template file and
 * reports failures through the Prompter; 返回 accepts the dialog. List rows are 0-based, while
 * WrapSettings numbers slots from 1.
 */
#include "print/ui/wrap_dialog.h"

#include "common/error.h"
#include "common/prompter.h"
#include "designer/ui/enter_key_filter.h"
#include "print/ui/step_spin_box.h"
#include "print/wrap_settings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace zorvex {

WrapDialog::WrapDialog(WrapSettings& settings, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("设置自动折行内容"));
    m_groups = new QListWidget;
    m_groups->addItems(WrapSettings::GroupNames);
    // The group list is sized to show exactly its two rows plus the frame, with a few pixels to
    // spare.
    m_groups->setFixedHeight(m_groups->sizeHintForRow(0) * 2 + 2 * m_groups->frameWidth() + 4);
    m_slots = new QListWidget;
    m_margin = new StepSpinBox;
    m_margin->setRange(WrapSettings::MarginMinimum, WrapSettings::MarginMaximum);
    // Only the margin box steps by MarginStep; the gap box keeps QSpinBox's default step of 1.
    m_margin->setSingleStep(WrapSettings::MarginStep);
    m_gap = new StepSpinBox;
    m_gap->setRange(WrapSettings::GapMinimum, WrapSettings::GapMaximum);
    m_save = new QPushButton(QStringLiteral("保存"));
    m_back = new QPushButton(QStringLiteral("返回"));

    auto* lists = new QVBoxLayout;
    lists->addWidget(new QLabel(QStringLiteral("选择内容")));
    lists->addWidget(m_groups);
    lists->addWidget(new QLabel(QStringLiteral("选择项目")));
    lists->addWidget(m_slots, 1);

    auto* controls = new QGridLayout;
    controls->addWidget(new QLabel(QStringLiteral("折行位置（距单据右端）")), 0, 0, 1, 2);
    controls->addWidget(m_margin, 1, 0);
    // The margin is in tenths of a millimetre: 150 means 15 mm from the form's right edge.
    controls->addWidget(new QLabel(QStringLiteral("0.1mm")), 1, 1);
    controls->addWidget(new QLabel(QStringLiteral("折行间距")), 2, 0, 1, 2);
    controls->addWidget(m_gap, 3, 0);
    controls->setRowStretch(4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_save);
    buttons->addWidget(m_back);
    controls->addLayout(buttons, 5, 0, 1, 2);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addSpacing(12);
    layout->addLayout(controls);
    resize(440, 320);

    // The spin boxes are tied to stepped rather than valueChanged, so the setValue calls in
    // showSlotSettings store nothing.
    connect(m_groups, &QListWidget::currentRowChanged, this, &WrapDialog::showSlots);
    connect(m_slots, &QListWidget::currentRowChanged, this, &WrapDialog::showSlotSettings);
    connect(m_margin, &StepSpinBox::stepped, this, &WrapDialog::storeSettings);
    connect(m_gap, &StepSpinBox::stepped, this, &WrapDialog::storeSettings);
    connect(m_save, &QPushButton::clicked, this, &WrapDialog::save);
    connect(m_back, &QPushButton::clicked, this, &QDialog::accept);
    EnterKeyFilter::install(*this);
}

SlotGroup WrapDialog::chosenGroup() const
{
    // Row 1 is the sender group. Any other row, including -1 for no selection, reads as recipient.
    return m_groups->currentRow() == 1 ? SlotGroup::Sender : SlotGroup::Recipient;
}

void WrapDialog::showSlots()
{
    // The slot list's signals are blocked while it is cleared and refilled, so showSlotSettings is
    // not called for rows that come and go.
    const QSignalBlocker blocker(m_slots);
    m_slots->clear();
    if (m_groups->currentRow() >= 0)
        m_slots->addItems(m_settings.slotFields(chosenGroup()));
}

void WrapDialog::showSlotSettings()
{
    const int row = m_slots->currentRow();
    if (row < 0)
        return;
    // Slot numbers are 1-based: row 0 is slot 1.
    const WrapSpec spec = m_settings.shown(chosenGroup(), row + 1);
    m_margin->setValue(spec.margin);
    m_gap->setValue(spec.gap);
}

void WrapDialog::storeSettings()
{
    const int row = m_slots->currentRow();
    if (m_groups->currentRow() < 0 || row < 0)
        return;
    // Both values are stored together even when only one box stepped. WrapSettings pulls each into
    // its range.
    m_settings.store(chosenGroup(), row + 1, WrapSpec{m_margin->value(), m_gap->value()});
    Q_EMIT settingsChanged();
}

void WrapDialog::save()
{
    // An Error from the file write is shown to the user, and the dialog stays open.
    showingError(m_prompter, [&] { m_settings.save(); });
}

} // namespace zorvex
