/*
 * Answers each Prompter request with a Qt dialog parented to the widget the prompter was given:
 * messages, yes/no questions, multi-button choices, file and folder pickers and text input.
 * Messages of more than MessageBoxLines lines go to a scrolling dialog instead of a message box. A
 * cancelled picker or input dialog becomes std::nullopt, and closing a choice counts as its last
 * button.
 */
#include "app/ui/dialog_prompter.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvex {

namespace {

// A message of more lines than a message box shows on a small screen (a refused import lists
// up to fifty rows): its first and last lines as text, the lines between them in a list that
// scrolls.
constexpr int MessageBoxLines = 15;

void showLongMessage(QWidget* parent, const QStringList& lines)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Zorvex"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* head = new QLabel(lines.first(), &dialog);
    head->setWordWrap(true);
    layout->addWidget(head);
    auto* list = new QPlainTextEdit(lines.mid(1, lines.size() - 2).join(u'\n'), &dialog);
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The list is at least 640 × 320 and doesn't wrap, so long rows scroll sideways rather than
    // folding.
    list->setMinimumSize(640, 320);
    layout->addWidget(list);
    auto* tail = new QLabel(lines.last(), &dialog);
    tail->setWordWrap(true);
    layout->addWidget(tail);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.exec();
}

} // namespace

void DialogPrompter::message(const QString& text)
{
    const QStringList lines = text.split(u'\n');
    // 16 lines go to the scrolling dialog; 15 or fewer stay in an ordinary message box.
    if (lines.size() > MessageBoxLines) {
        showLongMessage(m_parent, lines);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zorvex"), text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool DialogPrompter::confirm(const QString& caption, const QString& text, const QString& yesText, const QString& noText)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, m_parent);
    QPushButton* yes = box.addButton(yesText, QMessageBox::YesRole);
    box.addButton(noText, QMessageBox::NoRole);
    box.exec();
    // Any outcome other than a click on the yes button counts as false.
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
    // indexOf gives -1 when the box was closed without one of these buttons, which falls back to
    // the last index: with three buttons that is 2; with no buttons the result is -1.
    const int index = int(added.indexOf(box.clickedButton()));
    return index >= 0 ? index : int(added.size()) - 1;
}

std::optional<QString> DialogPrompter::openFileName(const QString& caption, const QString& directory, const QString& filter)
{
    const QString name = QFileDialog::getOpenFileName(m_parent, caption, directory, filter);
    // The file dialog returns an empty name when cancelled, which becomes nullopt.
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> DialogPrompter::openFolderName(const QString& caption, const QString& directory)
{
    const QString name = QFileDialog::getExistingDirectory(m_parent, caption, directory);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> DialogPrompter::inputText(const QString& caption, const QString& label, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, caption, label, QLineEdit::Normal, initial, &ok);
    // Only a cancel gives nullopt; OK on an empty field returns an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace zorvex
