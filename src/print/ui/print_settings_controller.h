#pragma once

#include <QObject>

#include <functional>

class QAction;
class QDialog;
class QWidget;

namespace zorvex {

class FormEditor;
class Prompter;

// Serves the settings menu's "设置打印自动折行" and "定义大写金额字数" for the open template:
// enables the two actions and runs their dialogs over the designer's record and canvas.
// A wrap change asks for a new binding through rebindRequested, so the canvas shows it at once.
class PrintSettingsController : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrintSettingsController)
public:
    struct Actions {
        QAction* autoWrap = nullptr;      // "设置打印自动折行"
        QAction* capitalDigits = nullptr; // "定义大写金额字数"
    };

    PrintSettingsController(FormEditor& editor, Prompter& prompter, const Actions& actions,
                            QWidget* dialogParent, QObject* parent = nullptr);

    // Tests replace the modal exec() of the dialogs.
    void setDialogRunner(std::function<void(QDialog&)> runner) { m_runDialog = std::move(runner); }

public Q_SLOTS:
    void editWrap();
    // The capital boxes are discarded while the dialog is open and created again from the new
    // count afterwards; they show their numbers until the next binding fills them.
    void defineCapitalCount();

Q_SIGNALS:
    void rebindRequested();

private:
    void show(QDialog& dialog);

    FormEditor& m_editor;
    Prompter& m_prompter;
    QWidget* m_dialogParent = nullptr;
    std::function<void(QDialog&)> m_runDialog;
};

} // namespace zorvex
