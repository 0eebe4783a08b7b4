#pragma once

#include <QPointF>

#include <optional>

class QPainter;

namespace zorvex {

class FormEditor;

// The open template's barcodes on the designer's canvas: drawn through the form renderer with
// sample values where they are bound to a field, and dragged by their box. Each drag step is a
// MoveBarcodeCommand on the editor's undo stack, so a drag is one undo step and the save writes
// the new places to the codes file. Positions are canvas px.
class CanvasBarcodes {
public:
    explicit CanvasBarcodes(FormEditor& editor) : m_editor(editor) {}

    void paint(QPainter& painter) const;
    // The topmost barcode whose box holds `point`.
    std::optional<int> at(QPointF point) const;

    // True when `point` grabbed a barcode.
    bool press(QPointF point);
    void dragTo(QPointF point);
    void release() { m_drag.reset(); }
    bool isDragging() const { return m_drag.has_value(); }

private:
    struct Drag {
        int index = 0;
        QPointF grab; // the pointer inside the box at the button-down, mm
        bool moved = false;
    };

    FormEditor& m_editor;
    std::optional<Drag> m_drag;
};

} // namespace zorvex
