/*
 * Lets the user search the orders by one field in a dialog that stays open between searches. Each
 * showing refills the field box from the orders dataset and puts up the remembered dialog field.
 * runSearch, from "查询" or from Enter in the text box, passes the boxes' texts to
 * PageSearch::searchFromDialog. A Found result updates the count box and emits searched.
 */
#include "search/ui/search_dialog.h"

#include "storage/data_module.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zorvex {

SearchDialog::SearchDialog(DataModule& data, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_data(data), m_search(data, prompter)
{
    setWindowTitle(Caption);
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("查询项目")), 0, 0);
    m_fieldBox = new QComboBox;
    m_fieldBox->setEditable(true);
    m_fieldBox->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(m_fieldBox, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("查询内容")), 1, 0);
    m_textBox = new QLineEdit;
    grid->addWidget(m_textBox, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("符合条件数量")), 2, 0);
    m_countBox = new QLineEdit;
    m_countBox->setReadOnly(true);
    grid->addWidget(m_countBox, 2, 1);
    auto* buttons = new QHBoxLayout;
    auto* find = new QPushButton(QStringLiteral("查询"));
    auto* back = new QPushButton(QStringLiteral("返回"));
    // No button is the dialog's default, so Enter in the text box is left to returnPressed.
    find->setAutoDefault(false);
    back->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(find);
    buttons->addWidget(back);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnMinimumWidth(1, 220);
    connect(find, &QPushButton::clicked, this, &SearchDialog::runSearch);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_textBox, &QLineEdit::returnPressed, this, &SearchDialog::runSearch);
}

void SearchDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QString shown = m_fieldBox->currentText();
    m_fieldBox->clear();
    m_fieldBox->addItems(m_data.orders().fieldNames());
    m_fieldBox->setCurrentIndex(-1);
    // The remembered field wins. Without one, the text shown before the refill stays.
    m_fieldBox->setEditText(m_search.rememberedDialogField().value_or(shown));
    // Focus goes to the text box so the user can type the search text at once.
    m_textBox->setFocus();
}

PageSearch::Outcome SearchDialog::runSearch()
{
    QStringList fields;
    for (int i = 0; i < m_fieldBox->count(); ++i)
        fields.append(m_fieldBox->itemText(i));
    const PageSearch::Outcome outcome = m_search.searchFromDialog(fields, m_fieldBox->currentText(), m_textBox->text());
    if (outcome == PageSearch::Outcome::Found) {
        // The count shown is the data module's sxrRecCount after the search.
        m_countBox->setText(QString::number(m_data.sxrRecCount()));
        Q_EMIT searched();
    }
    return outcome;
}

} // namespace zorvex
