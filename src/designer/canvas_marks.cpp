/*
 * Paints each visible element in the model's id order in three layers: a mark for its kind beneath
 * it, the renderer's drawing as designed, and a dotted outline when it is the highlighted one. The
 * mark is drawn between save() and restore(), so the pen and brush it sets do not carry into the
 * renderer.
 */
#include "designer/canvas_marks.h"

#include "form/form_model.h"
#include "form/form_renderer.h"

#include <QPainter>

namespace zorvex {

namespace {

// What lies under the element: its background, frame or placeholder.
void markBelow(QPainter& painter, const FormElement& element, const CanvasPaintOptions& options)
{
    const QRect rect = element.rect();
    switch (element.id.kind) {
    case ElementKind::BoxMark:
        painter.setPen(QPen(options.boxMarkColor, 1));
        painter.setBrush(Qt::NoBrush);
        // Outlines are shrunk by one px on the right and bottom, so a 1 px pen stays within the
        // element's rect.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        break;
    case ElementKind::Icon:
        // An icon that has an image gets no mark; only an empty one shows the grey dashed
        // placeholder.
        if (element.image.isNull()) {
            painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
            painter.setBrush(QColor(240, 240, 240, 160));
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
            painter.drawText(rect, Qt::AlignCenter, QStringLiteral("图标"));
        }
        break;
    case ElementKind::Note:
        painter.fillRect(rect, options.labelBackground);
        painter.setPen(QPen(Qt::gray, 1));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        break;
    // Other kinds fill FormModel's grab rectangle, not the element's rect, with the label
    // background.
    default: painter.fillRect(FormModel::grabRect(element), options.labelBackground); break;
    }
}

} // namespace

void CanvasMarks::paint(QPainter& painter, const FormModel& model, const TemplateParams& record,
                        const CanvasPaintOptions& options)
{
    const FormRenderer renderer(model, record);
    RenderOptions drawn;
    drawn.content = RenderContent::Designed;
    drawn.conversion = RenderConversion::onCanvas(model.scale());
    for (const ElementId& id : model.ids()) {
        const FormElement& element = model.element(id);
        if (!element.visible)
            continue;
        painter.save();
        markBelow(painter, element, options);
        painter.restore();
        renderer.renderElement(painter, element, drawn);
        if (options.highlighted == element.id) {
            painter.save();
            painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(element.rect().adjusted(0, 0, -1, -1));
            painter.restore();
        }
    }
}

} // namespace zorvex
