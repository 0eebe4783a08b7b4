/*
 * Declares the Prompter that answers through modal Qt dialogs; each dialog built by the
 * implementation gets m_parent as its parent widget, which the prompter doesn't own.
 */
#pragma once

#include "common/prompter.h"

class QWidget;

namespace zorvex {

// The Prompter of the window: real message boxes, file and input dialogs, centred on screen.
class DialogPrompter : public Prompter {
public:
    explicit DialogPrompter(QWidget* parent) : m_parent(parent) {}

    void message(const QString& text) override;
    bool confirm(const QString& caption, const QString& text,
                 const QString& yesText, const QString& noText) override;
    int choose(const QString& caption, const QString& text, const QStringList& buttons) override;
    std::optional<QString> openFileName(const QString& caption, const QString& directory,
                                        const QString& filter) override;
    std::optional<QString> inputText(const QString& caption, const QString& label,
                                     const QString& initial) override;
    std::optional<QString> openFolderName(const QString& caption, const QString& directory) override;

private:
    QWidget* m_parent;
};

} // namespace zorvex
