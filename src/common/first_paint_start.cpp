#include "common/first_paint_start.h"

#include <QEvent>
#include <QTimer>

namespace zorvex {

FirstPaintStart::FirstPaintStart(QObject& window, std::function<void()> work, std::function<void()> done)
    : m_work(std::move(work)), m_done(std::move(done))
{
    window.installEventFilter(this);
    m_fallback = new QTimer(this);
    m_fallback->setSingleShot(true);
    connect(m_fallback, &QTimer::timeout, this, &FirstPaintStart::queueStart);
    m_fallback->start(FallbackMs);
}

bool FirstPaintStart::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the paint before the window draws it; a zero-delay timer runs after the
    // paint and its flush to the screen.
    if (event->type() == QEvent::Paint)
        queueStart();
    return QObject::eventFilter(watched, event);
}

void FirstPaintStart::queueStart()
{
    if (m_queued)
        return;
    m_queued = true;
    m_fallback->stop();
    QTimer::singleShot(0, this, &FirstPaintStart::start);
}

void FirstPaintStart::start()
{
    try {
        m_work();
    } catch (...) {
        m_failure = std::current_exception();
    }
    m_done();
}

void FirstPaintStart::rethrowFailure() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

} // namespace zorvex
