#include "search/ui/search_wait_window.h"

#include "common/screen_centre.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace zorvex {

SearchWaitWindow::SearchWaitWindow(QWidget* parent, int tickMs)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint)
{
    setWindowTitle(Caption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(Label, this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(300, 90);
    move(centredOnScreen(size()));
    m_timer = new QTimer(this);
    m_timer->setInterval(tickMs);
    connect(m_timer, &QTimer::timeout, this, &SearchWaitWindow::tick);
}

void SearchWaitWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_started = false;
    m_done = false;
    m_timer->start();
}

void SearchWaitWindow::tick()
{
    if (!m_started) {
        m_started = true;
        try {
            if (m_search)
                m_search();
        } catch (...) {
            m_failure = std::current_exception();
        }
        // Whatever the search's end, it has ended.
        m_done = true;
    }
    if (m_done) {
        m_timer->stop();
        accept();
    }
}

void SearchWaitWindow::run(QWidget* parent, const std::function<void()>& search, int tickMs)
{
    SearchWaitWindow window(parent, tickMs);
    window.setSearch(search);
    window.exec();
    if (window.m_failure)
        std::rethrow_exception(window.m_failure);
}

} // namespace zorvex
