#pragma once

#include <QSpinBox>

namespace zorvex {

// An up-down whose value counts only when stepped (an arrow clicked, an arrow key, the wheel):
// `stepped` follows each step; typing into the box emits nothing, so it changes nothing.
class StepSpinBox : public QSpinBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StepSpinBox)
public:
    explicit StepSpinBox(QWidget* parent = nullptr) : QSpinBox(parent) {}
    void stepBy(int steps) override;

Q_SIGNALS:
    void stepped(int value);
};

} // namespace zorvex
