/*
 * Opens the wait window as a stack object whose exec() loop hosts the search. FirstPaintStart gets
 * the search and a callback that accepts the window.
 */
#include "search/ui/search_wait_window.h"

#include "common/first_paint_start.h"
#include "common/screen_centre.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zorvex {

SearchWaitWindow::SearchWaitWindow(QWidget* parent)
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
}

void SearchWaitWindow::run(QWidget* parent, const std::function<void()>& search)
{
    SearchWaitWindow window(parent);
    FirstPaintStart start(window, search, [&window] { window.accept(); });
    window.exec();
    // This runs only after exec() has returned, so the window's modal loop has already ended when
    // a failure leaves run().
    start.rethrowFailure();
}

} // namespace zorvex
