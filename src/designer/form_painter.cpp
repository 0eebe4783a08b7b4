/*
 * Draws each visible element of the form model in canvas px, with a look chosen by element kind:
 * outlined box marks, the icon picture or a dashed placeholder, bordered note boxes with wrapped
 * text, and opaque one-line labels for every other kind. paint walks the model's ids in order, so
 * a later element paints over an earlier one. The highlighted id gets a dotted outline on top of
 * its element.
 */
#include "designer/form_painter.h"

#include "designer/form_model.h"

#include <QFontMetrics>
#include <QPainter>

namespace zorvex {

void FormPainter::paint(QPainter& painter, const FormModel& model, const CanvasPaintOptions& options)
{
    for (const ElementId& id : model.ids()) {
        const FormElement& element = model.element(id);
        if (element.visible)
            paintElement(painter, element, options);
    }
}

void FormPainter::paintElement(QPainter& painter, const FormElement& element, const CanvasPaintOptions& options)
{
    // The save/restore pair keeps the pen, brush, font and clip set for one element from leaking
    // into the next one.
    painter.save();
    const QRect rect = element.rect();
    switch (element.id.kind) {
    case ElementKind::BoxMark:
        painter.setPen(QPen(options.boxMarkColor, 1));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen on drawRect covers width+1 pixels, so shrinking the right and bottom
        // edges by one keeps the outline inside rect.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        break;
    case ElementKind::Icon:
        if (!element.image.isNull()) {
            painter.drawImage(rect, element.image);
        } else {
            painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
            painter.setBrush(QColor(240, 240, 240, 160));
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
            painter.drawText(rect, Qt::AlignCenter, QStringLiteral("图标"));
        }
        break;
    case ElementKind::Note: {
        painter.fillRect(rect, options.labelBackground);
        painter.setPen(QPen(Qt::gray, 1));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.setFont(element.font.toQFont());
        painter.setPen(element.font.color);
        // Wrapped text longer than the box is cut at the border; restore() lifts the clip again.
        painter.setClipRect(rect.adjusted(1, 1, -1, -1));
        painter.drawText(rect.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, element.text);
        break;
    }
    default: {
        painter.fillRect(rect, options.labelBackground);
        const QFont font = element.font.toQFont();
        painter.setFont(font);
        painter.setPen(element.font.color);
        const QFontMetrics metrics(font, painter.device());
        // A point given to drawText is the baseline, so adding the ascent puts the top of the text
        // at rect.top().
        painter.drawText(QPoint(rect.left(), rect.top() + metrics.ascent()), element.text);
        break;
    }
    }
    // After the switch, so the outline lies over whatever the kind drew.
    if (options.highlighted == element.id) {
        painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

} // namespace zorvex
