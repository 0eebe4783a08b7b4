/*
 * Dialog for the address-lookup settings: an editable field combo filled with the order fields,
 * and an on/off checkbox. Each change goes straight into the shared settings object, so it applies
 * for this run at once. "返回" writes the values to the app directory and accepts. A failed write is
 * shown and the dialog stays open.
 */
#include "postal/ui/address_lookup_dialog.h"

#include "common/error.h"
#include "common/prompter.h"
#include "storage/address_lookup_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvex {

AddressLookupDialog::AddressLookupDialog(AddressLookupSettings& settings, const QStringList& orderFields,
                                         AppDir appDir, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_appDir(std::move(appDir)), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("设置查询邮编字段"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("查询字段")));
    m_fieldBox = new QComboBox;
    m_fieldBox->setEditable(true);
    m_fieldBox->setMinimumWidth(180);
    m_fieldBox->addItems(orderFields);
    // Set after addItems so the stored field shows even when it is not among the current order
    // fields.
    m_fieldBox->setEditText(settings.addressField);
    row->addWidget(m_fieldBox, 1);
    layout->addLayout(row);
    m_useBox = new QCheckBox(QStringLiteral("使用此功能"));
    m_useBox->setChecked(settings.autoLookup);
    layout->addWidget(m_useBox);
    auto* back = new QPushButton(QStringLiteral("返回"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(back);
    layout->addLayout(buttons);

    // Closing the dialog by any other path keeps these live changes for this run but does not
    // write them to disk.
    connect(m_fieldBox, &QComboBox::currentTextChanged, this, [this](const QString& text) { m_settings.addressField = text; });
    connect(m_useBox, &QCheckBox::toggled, this, [this](bool on) { m_settings.autoLookup = on; });
    connect(back, &QPushButton::clicked, this, &AddressLookupDialog::returnAndSave);
}

void AddressLookupDialog::returnAndSave()
{
    try {
        // Saves a value built from the widgets. The signals above keep it equal to m_settings.
        AddressLookupSettings{m_fieldBox->currentText(), m_useBox->isChecked()}.save(m_appDir);
    } catch (const Error& e) {
        m_prompter.message(e.message());
        // Returning without accept() leaves the dialog open so the user can retry or close it.
        return;
    }
    accept();
}

} // namespace zorvex
