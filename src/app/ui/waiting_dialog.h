#pragma once

#include <QDialog>
#include <functional>

namespace zorvex {

// The small modal "提示" window shown while an order table opens. The work runs from a one-shot
// timer so the window is painted before the open blocks the thread; an exception from the
// work is carried out of the event loop and rethrown by run().
class WaitingDialog : public QDialog {
    Q_OBJECT
public:
    static void run(QWidget* parent, int delayMs, const std::function<void()>& work);

private:
    explicit WaitingDialog(QWidget* parent);
};

} // namespace zorvex
