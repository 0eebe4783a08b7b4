#pragma once

#include "designer/content_slot_editor.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace zorvex {

// "订单打印字段选择" / "通讯单据用户字段选择": a thin dialog over a ContentSlotEditor.
// Every button calls the editor and the lists are shown again from it.
class ContentSlotDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentSlotDialog)
public:
    ContentSlotDialog(ContentSlotEditor& editor, QWidget* parent = nullptr);

    QListWidget* availableList() const { return m_available; }
    QListWidget* chosenList() const { return m_chosen; }
    QListWidget* postalList() const { return m_postal; }
    QSpinBox* spacingBox() const { return m_spacing; }
    QComboBox* alignmentBox() const { return m_alignment; }
    QPushButton* button(const QString& text) const;

    // Centred on the screen, as every modal window of the program.
    void centreOnScreen();

private:
    void showEditor();
    QPushButton* addButton(const QString& text, void (ContentSlotEditor::*action)());

    ContentSlotEditor& m_editor;
    QListWidget* m_available = nullptr;
    QListWidget* m_chosen = nullptr;
    QListWidget* m_postal = nullptr;
    QSpinBox* m_spacing = nullptr;
    QComboBox* m_alignment = nullptr;
    QList<QPushButton*> m_buttons;
    bool m_showing = false;
};

} // namespace zorvex
