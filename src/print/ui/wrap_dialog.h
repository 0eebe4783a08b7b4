#pragma once

#include "form/form_model.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace zorvex {

class Prompter;
class StepSpinBox;
class WrapSettings;

// "设置自动折行内容": picks a recipient or sender slot and edits its wrap position and line gap.
// An arrow click stores both values at once and emits settingsChanged (the canvas is bound
// again); typing alone stores nothing. 保存 writes the template file, 返回 closes.
class WrapDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WrapDialog)
public:
    WrapDialog(WrapSettings& settings, Prompter& prompter, QWidget* parent = nullptr);

    QListWidget* groupList() const { return m_groups; }
    QListWidget* slotList() const { return m_slots; }
    StepSpinBox* marginBox() const { return m_margin; }
    StepSpinBox* gapBox() const { return m_gap; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* backButton() const { return m_back; }

Q_SIGNALS:
    void settingsChanged();

private:
    SlotGroup chosenGroup() const;
    void showSlots();
    void showSlotSettings();
    void storeSettings();
    void save();

    WrapSettings& m_settings;
    Prompter& m_prompter;
    QListWidget* m_groups = nullptr;
    QListWidget* m_slots = nullptr;
    StepSpinBox* m_margin = nullptr;
    StepSpinBox* m_gap = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_back = nullptr;
};

} // namespace zorvex
