#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zorvex {

class FontChooser;
class FormEditor;
class OverlayEditor;
class Prompter;

// "留言内容调整" for note n: a click on "字体名称" opens the font dialog, the width and height
// arrows and the four position arrows change the note at once, "保存" stores the note's place,
// box and font and writes the parameter file, "返回" closes.
class NoteDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteDialog)
public:
    NoteDialog(int n, FormEditor& editor, OverlayEditor& overlays, FontChooser& fonts, QWidget* parent = nullptr);

    QLineEdit* faceBox() const { return m_face; }
    QLineEdit* sizeBox() const { return m_size; }
    QSpinBox* widthBox() const { return m_width; }
    QSpinBox* heightBox() const { return m_height; }
    QPushButton* saveButton() const { return m_save; }
    // Runs the font dialog as a click on "字体名称" does.
    void chooseFont();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_note;
    FormEditor& m_editor;
    OverlayEditor& m_overlays;
    FontChooser& m_fonts;
    QLineEdit* m_face = nullptr;
    QLineEdit* m_size = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace zorvex
