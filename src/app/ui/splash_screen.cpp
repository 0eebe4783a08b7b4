/*
 * Draws the start-up picture in code as a vertical gradient with three centred lines of text,
 * title, subtitle and a starting note, stacked in fixed bands.
 */
#include "app/ui/splash_screen.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace zorvex {

QPixmap splashPicture()
{
    QPixmap picture(352, 268);
    QPainter p(&picture);
    QLinearGradient gradient(0, 0, 0, 268);
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    gradient.setColorAt(1, QColor(0x10, 0x2a, 0x4f));
    // The gradient fills the whole pixmap, whose pixels QPixmap leaves uninitialised, before any
    // text is drawn.
    p.fillRect(picture.rect(), gradient);
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Noto Sans CJK SC"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 60, 352, 60), Qt::AlignCenter, QStringLiteral("Zorvex 1.0"));
    QFont sub(QStringLiteral("Noto Sans CJK SC"));
    sub.setPixelSize(18);
    p.setFont(sub);
    p.drawText(QRect(0, 130, 352, 40), Qt::AlignCenter, QStringLiteral("快递单打印 · 订单管理"));
    sub.setPixelSize(12);
    p.setFont(sub);
    p.drawText(QRect(0, 220, 352, 30), Qt::AlignCenter, QStringLiteral("正在启动……"));
    return picture;
}

} // namespace zorvex
