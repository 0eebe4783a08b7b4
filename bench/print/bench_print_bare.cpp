// The floor for batch printing: N pages of the same 15 texts with QPdfWriter and nothing else.
//   bench_print_bare N OUT.pdf

#include "bench_texts.h"

#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const int forms = QString::fromLocal8Bit(argv[1]).toInt();
    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QSizeF(230, 127), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter(&writer);
    QFont font(QStringLiteral("Noto Serif CJK SC"));
    font.setPointSize(bench::FontPoints);
    painter.setFont(font);
    const double dotsPerMm = 1200 / 25.4;
    for (int i = 1; i <= forms; ++i) {
        if (i > 1)
            writer.newPage();
        const QStringList texts = bench::textsOf(i);
        for (int n = 0; n < int(texts.size()); ++n)
            painter.drawText(QPointF(bench::slotX(n) / bench::CanvasPxPerMm * dotsPerMm,
                                     bench::slotY(n) / bench::CanvasPxPerMm * dotsPerMm),
                             texts[n]);
    }
    return painter.end() ? 0 : 1;
}
