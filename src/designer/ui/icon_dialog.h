#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace zorvex {

class FormEditor;
class OverlayEditor;

// "图表调整": the icon's width and height (never below 10), its place in one-pixel steps, whether
// it is used, and its picture file. Closing writes the picture path to set/tubiaoName.
class IconDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconDialog)
public:
    IconDialog(FormEditor& editor, OverlayEditor& overlays, QWidget* parent = nullptr);

    QSpinBox* widthBox() const { return m_width; }
    QSpinBox* heightBox() const { return m_height; }
    QCheckBox* shownBox() const { return m_shown; }
    QLineEdit* nameBox() const { return m_name; }
    // The find button: a file dialog, and the picture loaded into the icon.
    void findPicture();

    void done(int result) override;

private:
    void resizeIcon();

    FormEditor& m_editor;
    OverlayEditor& m_overlays;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
    QCheckBox* m_shown = nullptr;
    QLineEdit* m_name = nullptr;
};

} // namespace zorvex
