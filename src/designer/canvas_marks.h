#pragma once

#include "form/form_element.h"

#include <QColor>

#include <optional>

class QPainter;

namespace zorvex {

class FormModel;
class TemplateParams;

struct CanvasPaintOptions {
    QColor labelBackground = QColor(255, 255, 255);
    QColor boxMarkColor = QColor(200, 40, 40);
    // Drawn with a dotted outline (the element being dragged).
    std::optional<ElementId> highlighted;
};

// The designer's canvas: every visible element drawn by the form renderer as designed, with the
// editing marks around it that only the canvas shows: the opaque label background, the note's
// frame, the postal box marks, the empty icon's placeholder and the highlight of a drag.
class CanvasMarks {
public:
    static void paint(QPainter& painter, const FormModel& model, const TemplateParams& record,
                      const CanvasPaintOptions& options);
};

} // namespace zorvex
