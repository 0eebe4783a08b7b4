#include "app/ui/waiting_dialog.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace zorvex {

WaitingDialog::WaitingDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("提示"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("正在打开数据库文件，请稍候......"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(300, 90);
}

void WaitingDialog::run(QWidget* parent, int delayMs, const std::function<void()>& work)
{
    WaitingDialog dialog(parent);
    std::exception_ptr failure;
    QTimer::singleShot(delayMs, &dialog, [&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        dialog.accept();
    });
    dialog.exec();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace zorvex
