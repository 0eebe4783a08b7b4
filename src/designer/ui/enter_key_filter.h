#pragma once

#include <QObject>

class QDialog;

namespace zorvex {

// Keeps a dialog open when Enter or Return is pressed in one of its spin boxes, lists or combo
// boxes: the field takes the key (a spin box its typed value, a list its current row) and the
// dialog's default button is not pressed, so nothing the user picked is thrown away. Only the
// dialog's own buttons, Esc and the close box close it.
class EnterKeyFilter : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EnterKeyFilter)
public:
    // Installs itself on `dialog`, which owns it.
    static void install(QDialog& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EnterKeyFilter(QObject* parent) : QObject(parent) {}
};

} // namespace zorvex
