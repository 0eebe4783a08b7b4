#pragma once

#include "designer/canvas_barcodes.h"
#include "form/form_element.h"

#include <QTimer>
#include <QWidget>

class QPlainTextEdit;

namespace zorvex {

class FormEditor;

// The designer's layer over the template canvas: it covers its parent (the TemplateCanvas, so
// its coordinates are canvas px from the canvas's outer corner), draws the form model over the
// background picture, and turns the mouse into the editor's drag and font commands. It keeps
// no layout of its own. A double click is reported for the font dialog, or the barcode dialog
// on a barcode; a click on a note that does not move it opens the note's text for typing in
// place. Delete removes the selected barcode.
class FormCanvasView : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormCanvasView)
public:
    FormCanvasView(FormEditor& editor, QWidget* canvas);

    // Note n's text in a box over the note, for typing; it is taken when the box loses the
    // focus, and Esc leaves the note as it was.
    void editNote(int n);
    QPlainTextEdit* noteEditor() const { return m_noteEdit; }
    // Takes the text typed so far and closes the box.
    void finishNoteEdit();
    CanvasBarcodes& barcodes() { return m_barcodes; }

Q_SIGNALS:
    void elementDoubleClicked(ElementId id);
    void noteTextEdited(int n, const QString& text);
    // "添加条码..." at a point of the form in mm, and "条码属性..." of barcode `index`.
    void barcodeAddRequested(QPointF atMm);
    void barcodeEditRequested(int index);


protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::optional<ElementId> movableAt(QPoint pos) const;

    void cancelNoteEdit();

    FormEditor& m_editor;
    std::optional<ElementId> m_pressed;
    QPoint m_pressPoint;
    // A click on a note opens its text once it is clear no double click follows.
    QTimer m_noteClick;
    int m_clickedNote = 0;
    QPlainTextEdit* m_noteEdit = nullptr;
    int m_editedNote = 0;
    CanvasBarcodes m_barcodes;
};

} // namespace zorvex
