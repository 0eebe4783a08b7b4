#pragma once

#include <QDialog>
#include <functional>

class QTimer;

namespace zorvex {

// The modal "提示" window shown while a search of the orders page runs. Its timer ticks once a
// second; the first tick runs the search, and the window closes in the tick in which the search
// ends, whether it found records, was refused or failed.
class SearchWaitWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("提示");
    static inline const QString Label = QStringLiteral("正在查询数据，请稍候.......");
    static constexpr int TickMs = 1000;

    // Shows the window, runs `search` on its first tick, closes it and returns. The search
    // shows its own messages; anything it throws is carried out and rethrown here.
    static void run(QWidget* parent, const std::function<void()>& search, int tickMs = TickMs);

    explicit SearchWaitWindow(QWidget* parent, int tickMs = TickMs);
    void setSearch(std::function<void()> search) { m_search = std::move(search); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tick();

    QTimer* m_timer = nullptr;
    std::function<void()> m_search;
    std::exception_ptr m_failure;
    bool m_started = false;
    bool m_done = false;
};

} // namespace zorvex
