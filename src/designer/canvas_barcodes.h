#pragma once

#include "barcode/barcode_element.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace zorvex {

class FormEditor;

// The open template's barcodes on the designer's canvas: drawn through the form renderer with
// sample values where they are bound to a field, and dragged by their box. Each drag step is a
// MoveBarcodeCommand on the editor's undo stack, so a drag is one undo step and the save writes
// the new places to the codes file. Adding, changing and deleting a code are one undo step each
// too. The code last grabbed is the selected one, framed, for the Delete key. Positions are
// canvas px. A code whose value cannot be encoded shows as a red frame, to be edited or deleted.
class CanvasBarcodes {
public:
    explicit CanvasBarcodes(FormEditor& editor) : m_editor(editor) {}

    void paint(QPainter& painter) const;
    // The topmost barcode whose box holds `point`.
    std::optional<int> at(QPointF point) const;

    // True when `point` grabbed a barcode, which is then selected; a press elsewhere selects none.
    bool press(QPointF point);
    void dragTo(QPointF point);
    void release() { m_drag.reset(); }
    bool isDragging() const { return m_drag.has_value(); }

    std::optional<int> selected() const;
    // The form in mm, what every code must fit on.
    QSizeF formMm() const;
    // `point` in canvas px as mm on the form.
    QPointF toMm(QPointF point) const;
    // One undo step each; the added code is selected. Nothing happens for an index that is not a
    // code's, an element that is already as given, or a template whose codes file could not be
    // read (the save would not write the change).
    void add(const BarcodeElement& element);
    void change(int index, const BarcodeElement& element);
    void remove(int index);

private:
    struct Drag {
        int index = 0;
        QPointF grab; // the pointer inside the box at the button-down, mm
        bool moved = false;
    };

    FormEditor& m_editor;
    std::optional<Drag> m_drag;
    std::optional<int> m_selected;
};

} // namespace zorvex
