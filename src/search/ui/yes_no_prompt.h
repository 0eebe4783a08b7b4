#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zorvex {

// The modal yes/no prompt "提示窗口": the question in red, buttons "是" and "否".
// The answer is 1 for "是" and 0 for "否" or for closing the window any other way.
class YesNoPrompt : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("提示窗口");

    explicit YesNoPrompt(const QString& text, QWidget* parent = nullptr);
    // Opens the prompt modally and returns its answer.
    static int ask(QWidget* parent, const QString& text);

    int answer() const { return m_answer; }
    QLabel* label() const { return m_label; }
    QPushButton* yesButton() const { return m_yes; }
    QPushButton* noButton() const { return m_no; }

private:
    QLabel* m_label = nullptr;
    QPushButton* m_yes = nullptr;
    QPushButton* m_no = nullptr;
    int m_answer = 0;
};

} // namespace zorvex
