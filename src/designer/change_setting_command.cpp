/*
 * Swaps one editor setting between the record's value and the remembered one, so undo and redo are
 * the same call.
 */
#include "designer/change_setting_command.h"

#include "designer/form_editor.h"
#include "designer/undo_ids.h"

namespace zorvex {

ChangeSettingCommand::ChangeSettingCommand(FormEditor& editor, EditorSetting setting, int value, QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("修改参数"), parent)
    , m_editor(editor)
    , m_setting(setting)
    , m_value(value)
{
}

int ChangeSettingCommand::id() const
{
    return int(UndoId::ChangeSetting);
}

bool ChangeSettingCommand::mergeWith(const QUndoCommand* other)
{
    // We keep the value from before the first change.
    return static_cast<const ChangeSettingCommand*>(other)->m_setting == m_setting;
}

void ChangeSettingCommand::swap()
{
    // applySetting writes m_value and returns the value it replaced, which becomes the next swap's
    // value.
    m_value = m_editor.applySetting(m_setting, m_value);
}

} // namespace zorvex
