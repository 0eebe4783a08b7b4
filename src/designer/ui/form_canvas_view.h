#pragma once

#include "designer/canvas_barcodes.h"
#include "designer/form_element.h"

#include <QWidget>

namespace zorvex {

class FormEditor;

// The designer's layer over the template canvas: it covers its parent (the TemplateCanvas, so
// its coordinates are canvas px from the canvas's outer corner), draws the form model over the
// background picture, and turns the mouse into the editor's drag and font commands. It keeps
// no layout of its own. A double click is reported for the font dialog.
class FormCanvasView : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormCanvasView)
public:
    FormCanvasView(FormEditor& editor, QWidget* canvas);

Q_SIGNALS:
    void elementDoubleClicked(ElementId id);


protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::optional<ElementId> movableAt(QPoint pos) const;

    FormEditor& m_editor;
    std::optional<ElementId> m_pressed;
    CanvasBarcodes m_barcodes;
};

} // namespace zorvex
