#pragma once

#include "common/error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zorvex {

// Every message box, confirmation and file or input prompt goes through a Prompter, so commands
// run headless in tests with scripted answers and the texts shown can be read back.
class Prompter {
public:
    virtual ~Prompter() = default;

    // A message with one OK button.
    virtual void message(const QString& text) = 0;
    // A two-button question; true for the first (affirmative) button. Closing counts as false.
    virtual bool confirm(const QString& caption, const QString& text,
                         const QString& yesText, const QString& noText) = 0;
    // A question with several answers, `buttons` from left to right: the index of the one
    // chosen. Esc and closing the window choose the last button, so that one is the harmless
    // answer.
    virtual int choose(const QString& caption, const QString& text, const QStringList& buttons) = 0;
    // A file to open; nullopt when cancelled.
    virtual std::optional<QString> openFileName(const QString& caption, const QString& directory,
                                                const QString& filter) = 0;
    // A line of text; nullopt when cancelled.
    virtual std::optional<QString> inputText(const QString& caption, const QString& label,
                                             const QString& initial) = 0;
    // A folder to open; nullopt when cancelled.
    virtual std::optional<QString> openFolderName(const QString& caption, const QString& directory) = 0;
};

// Runs `work` at a command boundary (a menu command, a button, a dialog step): an Error it
// throws is shown as one message. Returns whether `work` finished without one.
template <class Work>
bool showingError(Prompter& prompter, Work&& work)
{
    try {
        work();
        return true;
    } catch (const Error& e) {
        prompter.message(e.message());
        return false;
    }
}

// A Prompter for tests and the command line: records what was shown and answers from a script.
class ScriptedPrompter : public Prompter {
public:
    void message(const QString& text) override;
    bool confirm(const QString& caption, const QString& text,
                 const QString& yesText, const QString& noText) override;
    int choose(const QString& caption, const QString& text, const QStringList& buttons) override;
    std::optional<QString> openFileName(const QString& caption, const QString& directory,
                                        const QString& filter) override;
    std::optional<QString> inputText(const QString& caption, const QString& label,
                                     const QString& initial) override;
    // Takes its answer from the file names queued.
    std::optional<QString> openFolderName(const QString& caption, const QString& directory) override;

    // Answers are consumed in order; with none left, confirm() says no and the others cancel.
    void queueConfirm(bool answer) { m_confirms.append(answer); }
    // The index choose() answers; with none queued it answers as Esc does (the last button).
    void queueChoice(int index) { m_choices.append(index); }
    void queueFileName(std::optional<QString> name) { m_fileNames.append(std::move(name)); }
    void queueInput(std::optional<QString> text) { m_inputs.append(std::move(text)); }

    // Everything shown, in order: messages and confirmation texts alike.
    const QStringList& shown() const { return m_shown; }
    const QStringList& messages() const { return m_messages; }
    void clear() { m_shown.clear(); m_messages.clear(); }

private:
    QStringList m_shown;
    QStringList m_messages;
    QList<bool> m_confirms;
    QList<int> m_choices;
    QList<std::optional<QString>> m_fileNames;
    QList<std::optional<QString>> m_inputs;
};

} // namespace zorvex
