/*
 * Table-driven checks of FormLayout's pure conversions between stored values and canvas pixels at
 * a given CanvasScale. They cover font sizes, digit and amount-cell offsets, pulling positions
 * into a 600 × 400 canvas, and the millimetre position readouts. Each _data slot lists rows that
 * its same-named slot fetches and compares one call at a time.
 */
#include "form/form_layout.h"

#include <QtTest>

using namespace zorvex;

class TestFormLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void canvasFontSize_data()
    {
        QTest::addColumn<int>("printed");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("shown");
        // The rows fit shown = round(printed × scale / 3.78): 10 × 2.0 / 3.78 = 5.29 becomes 5,
        // and 0 stays 0.
        QTest::newRow("10 pt at 2.0 shows at 5") << 10 << 2.0 << 5;
        QTest::newRow("10 pt at 3.78 shows at 10") << 10 << 3.78 << 10;
        QTest::newRow("9 pt at 2.0: 4.76 rounds to 5") << 9 << 2.0 << 5;
        QTest::newRow("0 stays 0") << 0 << 2.0 << 0;
    }
    void canvasFontSize()
    {
        QFETCH(int, printed);
        QFETCH(double, scale);
        QFETCH(int, shown);
        QCOMPARE(FormLayout::canvasFontSize(printed, CanvasScale{scale}), shown);
    }

    void postDigitOffset_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("offset");
        QTest::newRow("sixth digit at 2 mm, 3.78") << 5 << 20 << 3.78 << 38;
        QTest::newRow("sixth digit at 4 mm, 3.78") << 5 << 40 << 3.78 << 76;
        QTest::newRow("first digit") << 0 << 40 << 3.78 << 0;
        // Spacing counts tenths of a millimetre, so 25 at scale 1.0 is 2.5 px and rounds to the
        // even 2, while 3.5 goes to 4. The first row works out as 5 × 2.0 × 3.78 = 37.8, which
        // becomes 38.
        QTest::newRow("half goes to even: 2.5 px") << 1 << 25 << 1.0 << 2;
        QTest::newRow("half goes to even: 3.5 px") << 1 << 35 << 1.0 << 4;
    }
    void postDigitOffset()
    {
        QFETCH(int, i);
        QFETCH(int, spacing);
        QFETCH(double, scale);
        QFETCH(int, offset);
        QCOMPARE(FormLayout::postDigitOffset(i, spacing, CanvasScale{scale}), offset);
    }

    void amountCellsRoundTheStepOnce()
    {
        // 1.5 mm at 3.78 is 5.67 px: the step rounds to 6 once, so the leftmost-but-eight cell is
        // 8 × 6 = 48 px right, not round(8 × 5.67) = 45.
        const CanvasScale scale{3.78};
        // Cell 9 is the leftmost cell and sits at the given left of 100 itself.
        QCOMPARE(FormLayout::amountCellLeft(9, 100, 15, scale), 100);
        QCOMPARE(FormLayout::amountCellLeft(8, 100, 15, scale), 106);
        QCOMPARE(FormLayout::amountCellLeft(1, 100, 15, scale), 148);
    }

    void keepOnCanvas_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("shown");
        QTest::newRow("negative left") << QPoint(-20, 10) << QPoint(0, 10);
        // Only a value past the canvas size is pulled back, to size − 8: 2000 becomes 592 and 401
        // becomes 392, while exactly 600 is kept.
        QTest::newRow("left beyond 600") << QPoint(2000, 10) << QPoint(592, 10);
        QTest::newRow("left at the edge stays") << QPoint(600, 10) << QPoint(600, 10);
        QTest::newRow("negative top") << QPoint(5, -1) << QPoint(5, 0);
        QTest::newRow("top beyond 400") << QPoint(5, 401) << QPoint(5, 392);
    }
    void keepOnCanvas()
    {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, shown);
        QCOMPARE(FormLayout::keepOnCanvas(stored, QSize(600, 400)), shown);
    }

    void rescue_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QPoint>("rescued");
        QTest::newRow("negative top, left inside") << QPoint(50, -30) << QPoint(50, 220);
        // A left past W − 10 = 590 moves to 300, and a top below 0 or past H − 5 = 395 moves to
        // 220; the other coordinate is kept.
        QTest::newRow("left above W - 10") << QPoint(591, 30) << QPoint(300, 30);
        QTest::newRow("left W - 10 stays") << QPoint(590, 30) << QPoint(590, 30);
        QTest::newRow("top above H - 5") << QPoint(10, 396) << QPoint(10, 220);
        QTest::newRow("inside stays") << QPoint(0, 0) << QPoint(0, 0);
    }
    void rescue()
    {
        QFETCH(QPoint, pos);
        QFETCH(QPoint, rescued);
        QCOMPARE(FormLayout::rescue(pos, QSize(600, 400)), rescued);
    }

    void readouts()
    {
        // "##.00": no leading zero below 1 mm; 1.89 px at 3.78 is exactly 0.5 mm.
        QCOMPARE(FormLayout::positionReadout(QPoint(0, 189), CanvasScale{3.78}),
                 QStringLiteral("当前位置（  .00mm, 50.00mm  ）"));
        // At 2.0, one pixel is 0.50 mm, so 201 px reads as 100.50mm.
        QCOMPARE(FormLayout::positionReadout(QPoint(1, 201), CanvasScale{2.0}),
                 QStringLiteral("当前位置（  .50mm, 100.50mm  ）"));
        // Position (100, 50) at 2.0 reads as 50.00mm, 25.00mm after the line number and the 6.
        QCOMPARE(FormLayout::secondLineReadout(2, QStringLiteral("路88号"), QPoint(100, 50), CanvasScale{2.0}),
                 QStringLiteral("当前位置（ 折行内容 2 6 50.00mm, 25.00mm  ）"));
    }
};

QTEST_MAIN(TestFormLayout)
#include "test_form_layout.moc"
