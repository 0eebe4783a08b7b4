#pragma once

#include <QFrame>
#include <QImage>

namespace zorvex {

// The on-screen form of the open template: a raised one-pixel frame of the template's canvas size
// with the background picture drawn at its own pixel size from inside the frame's corner, cut
// off at the canvas edge. The designer places the field labels on it as child widgets.
class TemplateCanvas : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TemplateCanvas)
public:
    explicit TemplateCanvas(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

} // namespace zorvex
