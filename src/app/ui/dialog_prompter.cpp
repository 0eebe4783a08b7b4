#include "app/ui/dialog_prompter.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace zorvex {

void DialogPrompter::message(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zorvex"), text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool DialogPrompter::confirm(const QString& caption, const QString& text, const QString& yesText, const QString& noText)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, m_parent);
    QPushButton* yes = box.addButton(yesText, QMessageBox::YesRole);
    box.addButton(noText, QMessageBox::NoRole);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<QString> DialogPrompter::openFileName(const QString& caption, const QString& directory, const QString& filter)
{
    const QString name = QFileDialog::getOpenFileName(m_parent, caption, directory, filter);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> DialogPrompter::inputText(const QString& caption, const QString& label, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, caption, label, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace zorvex
