#pragma once

#include <QGroupBox>
#include <QPoint>

#include <functional>

namespace zorvex {

// The four one-pixel arrows "←", "→", "↑", "↓" of the note and icon dialogs, in a titled group;
// each click calls `step` with its direction.
class ArrowPad : public QGroupBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ArrowPad)
public:
    ArrowPad(const QString& title, std::function<void(QPoint)> step, QWidget* parent = nullptr);
};

} // namespace zorvex
