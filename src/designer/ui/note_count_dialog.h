#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

namespace zorvex {

class OverlayEditor;
class Prompter;

// "留言数量设置": the number of notes, 0..30. An arrow click stores the count at once; "保存"
// stores the typed number and writes the parameter file; "返回" closes. The caller discards the
// notes before and creates them again after (OverlayEditor::beginNoteCount / endNoteCount).
class NoteCountDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteCountDialog)
public:
    NoteCountDialog(OverlayEditor& overlays, Prompter& prompter, QWidget* parent = nullptr);

    QSpinBox* countBox() const { return m_count; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* backButton() const { return m_back; }

private:
    OverlayEditor& m_overlays;
    Prompter& m_prompter;
    QSpinBox* m_count = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_back = nullptr;
};

} // namespace zorvex
