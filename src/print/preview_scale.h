#pragma once

#include <QList>
#include <QSize>
#include <QString>

namespace zorvex {

// The 比例 choices of the previews: preview pixels per mm, 100% being the screen's 96 dpi.
struct PreviewScale {
    QString caption;
    double pxPerMm;

    static const QList<PreviewScale>& choices(); // 25%, 50%, 75%, 100%
    static constexpr int InitialChoice = 1;      // 50%

    // A paper of `widthTenths` × `heightTenths` in preview pixels, halves to even.
    static QSize pixels(double pxPerMm, int widthTenths, int heightTenths);
};

} // namespace zorvex
