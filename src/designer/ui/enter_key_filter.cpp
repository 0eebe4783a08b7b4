#include "designer/ui/enter_key_filter.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>

namespace zorvex {

void EnterKeyFilter::install(QDialog& dialog)
{
    dialog.installEventFilter(new EnterKeyFilter(&dialog));
}

bool EnterKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // The field has already handled the key and passed it on to the dialog; stopping it here
    // keeps the default button from closing the dialog.
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    const auto* dialog = static_cast<const QWidget*>(watched);
    const QWidget* focus = dialog->focusWidget();
    for (const QWidget* w = focus; w && w != watched; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w)
            || qobject_cast<const QComboBox*>(w))
            return true;
    }
    return false;
}

} // namespace zorvex
