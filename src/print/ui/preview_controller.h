#pragma once

#include "print/form_preview.h"

#include <QObject>

class QAction;
class QWidget;

namespace zorvex {

class DataModule;
class FormEditor;
class PrintController;
class Prompter;
class TemplateSession;

// The toolbar's "预览快递单打印": the label preview for a template whose name holds 标签,
// else the form preview, both modal and maximized.
class PreviewController : public QObject {
    Q_OBJECT
public:
    PreviewController(DataModule& data, TemplateSession& session, FormEditor& editor, Prompter& prompter,
                      PrintController& print, FormPreview::Question ask, QWidget* window, QAction* preview);

public Q_SLOTS:
    void showPreview();

private:
    DataModule& m_data;
    TemplateSession& m_session;
    FormEditor& m_editor;
    Prompter& m_prompter;
    PrintController& m_print;
    FormPreview::Question m_ask;
    QWidget* m_window;
};

} // namespace zorvex
