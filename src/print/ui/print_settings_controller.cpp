/*
 * Connects the wrap and capital count actions to their dialogs. Each dialog is sized, centred on
 * the screen and run through m_runDialog, which by default is a modal exec(). The wrap dialog's
 * settingsChanged is forwarded as rebindRequested. The capital count dialog runs between
 * discarding the capital boxes and creating them again from the record.
 */
#include "print/ui/print_settings_controller.h"

#include "common/screen_centre.h"
#include "designer/form_editor.h"
#include "print/ui/capital_count_dialog.h"
#include "print/ui/wrap_dialog.h"
#include "print/wrap_settings.h"

#include <QAction>
#include <QGuiApplication>
#include <QUndoStack>

#include <cmath>

namespace zorvex {

PrintSettingsController::PrintSettingsController(FormEditor& editor, Prompter& prompter, const Actions& actions,
                                                 QWidget* dialogParent, QObject* parent)
    : QObject(parent)
    , m_editor(editor)
    , m_prompter(prompter)
    , m_dialogParent(dialogParent)
    , m_runDialog([](QDialog& dialog) { dialog.exec(); })
{
    if (actions.autoWrap) {
        actions.autoWrap->setEnabled(true);
        connect(actions.autoWrap, &QAction::triggered, this, &PrintSettingsController::editWrap);
    }
    if (actions.capitalDigits) {
        actions.capitalDigits->setEnabled(true);
        connect(actions.capitalDigits, &QAction::triggered, this, &PrintSettingsController::defineCapitalCount);
    }
}

void PrintSettingsController::show(QDialog& dialog)
{
    // The size is settled before centring, because centredOnScreen works from it.
    dialog.adjustSize();
    dialog.move(centredOnScreen(dialog.size()));
    m_runDialog(dialog);
}

void PrintSettingsController::editWrap()
{
    WrapSettings settings(m_editor.session());
    WrapDialog dialog(settings, m_prompter, m_dialogParent);
    // Signal-to-signal forwarding: each stored step asks for a new binding while the dialog is
    // still open.
    connect(&dialog, &WrapDialog::settingsChanged, this, &PrintSettingsController::rebindRequested);
    show(dialog);
}

void PrintSettingsController::defineCapitalCount()
{
    // The undo history may hold moves of the capital boxes about to be discarded.
    m_editor.undoStack().clear();
    m_editor.model().discardCapitals();
    CapitalCountDialog dialog(m_editor.record(), m_dialogParent);
    show(dialog);
    // The boxes are created again whatever the dialog's result, so they come back even after a
    // cancel.
    m_editor.model().createCapitals(m_editor.record());
}

} // namespace zorvex
