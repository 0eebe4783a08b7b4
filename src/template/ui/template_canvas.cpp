#include "template/ui/template_canvas.h"

#include <QPainter>

namespace zorvex {

TemplateCanvas::TemplateCanvas(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

void TemplateCanvas::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void TemplateCanvas::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.fillRect(contentsRect(), Qt::white);
        painter.setClipRect(contentsRect());
        // Never scaled: one picture pixel is one canvas pixel, which is what the scale assumes.
        if (!m_picture.isNull())
            painter.drawImage(contentsRect().topLeft(), m_picture);
    }
    QFrame::paintEvent(event);
}

} // namespace zorvex
