#pragma once

#include <QObject>
#include <exception>
#include <functional>

class QTimer;

namespace zorvex {

// Runs one piece of work as soon as a window has been painted for the first time, so the window
// is on screen before work that blocks the thread starts; then calls `done`. A window that is
// never painted (hidden on another desktop) starts its work after FallbackMs all the same. What
// the work throws is kept and rethrown by rethrowFailure().
class FirstPaintStart : public QObject {
    Q_OBJECT
public:
    static constexpr int FallbackMs = 500;

    FirstPaintStart(QObject& window, std::function<void()> work, std::function<void()> done);

    void rethrowFailure() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void queueStart();
    void start();

    std::function<void()> m_work;
    std::function<void()> m_done;
    QTimer* m_fallback = nullptr;
    std::exception_ptr m_failure;
    bool m_queued = false;
};

} // namespace zorvex
