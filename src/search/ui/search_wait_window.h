#pragma once

#include <QDialog>
#include <functional>

namespace zorvex {

// The modal "提示" window shown while a search of the orders page runs. The search starts as soon
// as the window has been painted, and the window closes when the search ends, whether it found
// records, was refused or failed.
class SearchWaitWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("提示");
    static inline const QString Label = QStringLiteral("正在查询数据，请稍候.......");

    // Shows the window, runs `search` once it is on screen, closes it and returns. The search
    // shows its own messages; anything it throws is carried out and rethrown here.
    static void run(QWidget* parent, const std::function<void()>& search);

    explicit SearchWaitWindow(QWidget* parent);

    // Escape does not close it: the search would then never run. It closes itself.
    void reject() override {}
};

} // namespace zorvex
