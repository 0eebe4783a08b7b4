/*
 * Answers each prompt from its own queue, front first, and appends the text, caption or label
 * shown to m_shown; only message() also records in m_messages. An empty queue gives the default
 * answer: no, the last button, or a cancel.
 */
#include "common/prompter.h"

namespace zorvex {

void ScriptedPrompter::message(const QString& text)
{
    m_shown.append(text);
    m_messages.append(text);
}

bool ScriptedPrompter::confirm(const QString&, const QString& text, const QString&, const QString&)
{
    m_shown.append(text);
    return m_confirms.isEmpty() ? false : m_confirms.takeFirst();
}

int ScriptedPrompter::choose(const QString&, const QString& text, const QStringList& buttons)
{
    m_shown.append(text);
    // With nothing queued this returns the last index, as Esc would; an empty buttons list gives
    // -1.
    return m_choices.isEmpty() ? int(buttons.size()) - 1 : m_choices.takeFirst();
}

std::optional<QString> ScriptedPrompter::openFileName(const QString& caption, const QString&, const QString&)
{
    m_shown.append(caption);
    return m_fileNames.isEmpty() ? std::nullopt : m_fileNames.takeFirst();
}

std::optional<QString> ScriptedPrompter::openFolderName(const QString& caption, const QString&)
{
    m_shown.append(caption);
    // Folder prompts take from the same queue as openFileName, so a queued name goes to whichever
    // of the two asks first.
    return m_fileNames.isEmpty() ? std::nullopt : m_fileNames.takeFirst();
}

std::optional<QString> ScriptedPrompter::inputText(const QString&, const QString& label, const QString&)
{
    m_shown.append(label);
    return m_inputs.isEmpty() ? std::nullopt : m_inputs.takeFirst();
}

} // namespace zorvex
