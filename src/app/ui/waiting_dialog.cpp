/*
 * Shows a modal "please wait" dialog while a piece of work runs, then passes any failure on to the
 * caller.
 */
#include "app/ui/waiting_dialog.h"

#include "common/first_paint_start.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zorvex {

WaitingDialog::WaitingDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint)
{
    setWindowTitle(Caption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(Label, this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(300, 90);
}

void WaitingDialog::run(QWidget* parent, const std::function<void()>& work)
{
    WaitingDialog dialog(parent);
    // The callback accepts the dialog so exec returns. rethrowFailure runs only after it has
    // closed, so openOrderTable can catch Error as if from a direct call.
    FirstPaintStart start(dialog, work, [&dialog] { dialog.accept(); });
    dialog.exec();
    start.rethrowFailure();
}

} // namespace zorvex
