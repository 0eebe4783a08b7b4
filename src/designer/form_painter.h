#pragma once

#include "designer/form_element.h"

#include <QColor>

#include <optional>

class QPainter;

namespace zorvex {

class FormModel;

struct CanvasPaintOptions {
    QColor labelBackground = QColor(255, 255, 255);
    QColor boxMarkColor = QColor(200, 40, 40);
    // Drawn with a dotted outline (the element being dragged).
    std::optional<ElementId> highlighted;
};

// Draws the form model as the canvas shows it, in canvas px: opaque auto-sized labels, the box
// marks, note boxes and the icon. It has no state; two paints of one model give the same pixels.
// (Printing draws the same model at printed sizes: that is the print renderer.)
class FormPainter {
public:
    static void paint(QPainter& painter, const FormModel& model, const CanvasPaintOptions& options);
    static void paintElement(QPainter& painter, const FormElement& element, const CanvasPaintOptions& options);
};

} // namespace zorvex
