#pragma once

#include <QDialog>
#include <functional>

namespace zorvex {

// The small modal "提示" window shown while an order table opens. The open starts as soon as the
// window has been painted, so the window is on screen before the open blocks the thread; an
// exception from the open is carried out of the event loop and rethrown by run().
class WaitingDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("提示");
    static inline const QString Label = QStringLiteral("正在打开数据库文件，请稍候......");

    static void run(QWidget* parent, const std::function<void()>& work);

    // Escape does not close it: the open would then never run. It closes itself.
    void reject() override {}

private:
    explicit WaitingDialog(QWidget* parent);
};

} // namespace zorvex
