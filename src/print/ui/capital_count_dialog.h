#pragma once

#include <QDialog>

class QPushButton;

namespace zorvex {

class StepSpinBox;
class TemplateParams;

// "金额大写字数": the number of capital boxes (0..9). Each arrow click stores the new count in
// the record at once; typing alone stores nothing. 返回 closes.
class CapitalCountDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CapitalCountDialog)
public:
    static constexpr int MaxCount = 9;

    explicit CapitalCountDialog(TemplateParams& record, QWidget* parent = nullptr);

    StepSpinBox* countBox() const { return m_count; }
    QPushButton* backButton() const { return m_back; }

private:
    StepSpinBox* m_count = nullptr;
    QPushButton* m_back = nullptr;
};

} // namespace zorvex
