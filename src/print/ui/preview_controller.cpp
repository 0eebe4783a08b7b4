/*
 * Opens a modal, maximized preview of the open template when the preview action fires. A template
 * whose name contains 标签 gets the label preview; any other gets the form preview, which can print
 * through the PrintController. After either window closes, the current records are bound to the
 * form again.
 */
#include "print/ui/preview_controller.h"

#include "common/prompter.h"
#include "designer/form_editor.h"
#include "print/ui/form_preview_window.h"
#include "print/ui/label_preview_window.h"
#include "print/ui/print_controller.h"
#include "template/template_session.h"

#include <QAction>

namespace zorvex {

PreviewController::PreviewController(DataModule& data, TemplateSession& session, FormEditor& editor,
                                     Prompter& prompter, PrintController& print, FormPreview::Question ask, QWidget* window,
                                     QAction* preview)
    : QObject(window), m_data(data), m_session(session), m_editor(editor), m_prompter(prompter), m_print(print),
      m_ask(std::move(ask)), m_window(window)
{
    if (preview)
        connect(preview, &QAction::triggered, this, &PreviewController::showPreview);
}

void PreviewController::showPreview()
{
    // Nothing happens without an open template, or when the editor's offsets fail its check.
    if (!m_session.isOpen())
        return;
    const std::optional<PrintOffsets> offsets = m_editor.checkedOffsets();
    if (!offsets)
        return;
    if (m_session.name().contains(QStringLiteral("标签"))) {
        LabelPreviewWindow window(m_data, m_session, m_editor.model(), m_prompter, *offsets, m_window);
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    } else {
        FormPreviewWindow window(m_data, m_session, m_editor, m_prompter, m_ask, [this] { m_print.printCurrent(); },
                                 m_window);
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    }
    // Rebinds after whichever window ran, so the canvas shows the current records again.
    m_print.bind();
}

} // namespace zorvex
