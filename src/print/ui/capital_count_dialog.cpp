/*
 * Builds a small dialog that edits a template record's count of capital-amount boxes; the spin
 * box's stepped signal is the only place the count is written back into the record, and 返回 accepts
 * the dialog.
 */
#include "print/ui/capital_count_dialog.h"

#include "print/ui/step_spin_box.h"
#include "template/template_params.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvex {

CapitalCountDialog::CapitalCountDialog(TemplateParams& record, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("金额大写字数"));
    m_count = new StepSpinBox;
    m_count->setRange(0, MaxCount);
    // A stored count outside 0..9 is shown clamped, so 12 shows as 9 and -1 as 0; the record keeps
    // its value until a step writes one.
    m_count->setValue(std::clamp(record.capitalCount(), 0, MaxCount));
    m_back = new QPushButton(QStringLiteral("返回"));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("大写金额字数")));
    row->addWidget(m_count);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_back);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    // The record is captured by reference, so it must outlive the dialog.
    connect(m_count, &StepSpinBox::stepped, this, [&record](int count) { record.setCapitalCount(count); });
    connect(m_back, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace zorvex
