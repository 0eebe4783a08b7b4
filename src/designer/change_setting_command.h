#pragma once

#include <QUndoCommand>

namespace zorvex {

class FormEditor;
enum class EditorSetting;

// A value of the editor controls stored into the record (form size, digit spacings), with what
// follows from it on the canvas. Consecutive changes of one setting merge into one step.
class ChangeSettingCommand : public QUndoCommand {
public:
    ChangeSettingCommand(FormEditor& editor, EditorSetting setting, int value, QUndoCommand* parent = nullptr);

    void redo() override { swap(); }
    void undo() override { swap(); }
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void swap();

    FormEditor& m_editor;
    EditorSetting m_setting;
    int m_value; // the value not currently in the record
};

} // namespace zorvex
