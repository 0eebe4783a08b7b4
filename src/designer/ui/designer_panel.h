#pragma once

#include "designer/form_editor.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zorvex {

// The editor controls below the canvas and the two slot check-box groups: form
// length and height, the whole-print offsets, the digit spacings, the slot check boxes and the
// buttons that open the content dialogs. A thin view over the FormEditor: what it shows comes
// from the editor, what the user changes goes to it. Showing a value never stores it.
class DesignerPanel : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesignerPanel)
public:
    explicit DesignerPanel(FormEditor& editor, QWidget* parent = nullptr);

    QSpinBox* settingBox(EditorSetting setting) const;
    QLineEdit* offsetXEdit() const { return m_offsetX; }
    QLineEdit* offsetYEdit() const { return m_offsetY; }
    QCheckBox* checkBox(SlotGroup group, int number) const;
    QPushButton* defineButton(SlotGroup group) const;
    QPushButton* noteCountButton() const { return m_noteCount; }
    QPushButton* iconButton() const { return m_icon; }
    QPushButton* barcodeButton() const { return m_barcode; }

Q_SIGNALS:
    void defineContentRequested(SlotGroup group);
    void noteCountRequested();
    void iconRequested();
    void barcodeRequested();

public Q_SLOTS:
    void showControls();
    void showCheckBoxes();

private:
    QWidget* buildFormGroup();
    QWidget* buildSlotGroup(SlotGroup group);
    QSpinBox* addSettingBox(EditorSetting setting, const QString& hint);

    FormEditor& m_editor;
    QList<std::pair<EditorSetting, QSpinBox*>> m_settingBoxes;
    QLineEdit* m_offsetX = nullptr;
    QLineEdit* m_offsetY = nullptr;
    QRadioButton* m_horizontal = nullptr;
    QRadioButton* m_vertical = nullptr;
    QList<QCheckBox*> m_recipientBoxes;
    QList<QCheckBox*> m_senderBoxes;
    QPushButton* m_defineRecipient = nullptr;
    QPushButton* m_defineSender = nullptr;
    QPushButton* m_noteCount = nullptr;
    QPushButton* m_icon = nullptr;
    QPushButton* m_barcode = nullptr;
};

} // namespace zorvex
