#include "template/ui/template_canvas.h"

#include <QPainter>

namespace zorvex {

TemplateCanvas::TemplateCanvas(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void TemplateCanvas::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void TemplateCanvas::paintEvent(QPaintEvent* event)
{
    if (!m_picture.isNull()) {
        QPainter painter(this);
        painter.setClipRect(contentsRect());
        // Never scaled: one picture pixel is one canvas pixel, which is what the scale assumes.
        painter.drawImage(contentsRect().topLeft(), m_picture);
    }
    QFrame::paintEvent(event);
}

} // namespace zorvex
