#pragma once

#include <QObject>

class QAction;
class QWidget;

namespace zorvex {

class DataModule;
class FormEditor;
class Prompter;
class TemplateSession;

// Puts printing into the main window: binding of the current records whenever they or the
// template change, print current (F9 and the toolbar's "打印快递单") and the "自动设置打印机"
// switch. Failures are shown through the Prompter.
class PrintController : public QObject {
    Q_OBJECT
public:
    struct Actions {
        QAction* printCurrent = nullptr;   // 打印 → "打印当前快递单" (F9)
        QAction* printWaybill = nullptr;   // toolbar "打印快递单"
        QAction* autoSetPrinter = nullptr; // 设置 → "自动设置打印机"
    };

    PrintController(DataModule& data, TemplateSession& session, FormEditor& editor, Prompter& prompter,
                    QWidget* window, const Actions& actions);

public Q_SLOTS:
    // Binds the current order and sender records to the open template's form.
    void bind();
    void printCurrent();

private:
    DataModule& m_data;
    TemplateSession& m_session;
    FormEditor& m_editor;
    Prompter& m_prompter;
    QWidget* m_window;
};

} // namespace zorvex
