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

int DialogPrompter::choose(const QString& caption, const QString& text, const QStringList& buttons)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, m_parent);
    QList<QAbstractButton*> added;
    for (const QString& label : buttons)
        added.append(box.addButton(label, QMessageBox::ActionRole));
    if (!added.isEmpty()) {
        box.setDefaultButton(static_cast<QPushButton*>(added.first()));
        // Esc and the window's close button answer as the last button does.
        box.setEscapeButton(added.last());
    }
    box.exec();
    const int index = int(added.indexOf(box.clickedButton()));
    return index >= 0 ? index : int(added.size()) - 1;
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
