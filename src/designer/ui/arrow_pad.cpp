/*
 * Lays out four push buttons as a cross on a three-by-three grid, and each one passes its one-step
 * delta to the caller's step callback.
 */
#include "designer/ui/arrow_pad.h"

#include <QGridLayout>
#include <QPushButton>

namespace zorvex {

ArrowPad::ArrowPad(const QString& title, std::function<void(QPoint)> step, QWidget* parent)
    : QGroupBox(title, parent)
{
    auto* grid = new QGridLayout(this);
    const struct {
        const char16_t* text;
        QPoint delta;
        int row, column;
    } arrows[] = {{u"↑", {0, -1}, 0, 1}, {u"←", {-1, 0}, 1, 0}, {u"→", {1, 0}, 1, 2}, {u"↓", {0, 1}, 2, 1}};
    for (const auto& a : arrows) {
        auto* button = new QPushButton(QString::fromUtf16(a.text));
        button->setAutoDefault(false);
        button->setFixedWidth(36);
        // A held button keeps emitting clicked, so each repeat is one more step.
        button->setAutoRepeat(true);
        connect(button, &QPushButton::clicked, this, [step, delta = a.delta] { step(delta); });
        grid->addWidget(button, a.row, a.column);
    }
}

} // namespace zorvex
