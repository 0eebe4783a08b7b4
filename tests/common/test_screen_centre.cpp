/*
 * Checks centredIn against a table of screens and window sizes, where each row gives the top-left
 * corner the window must get: gaps that halve evenly, odd gaps that round half to even, a screen
 * that does not start at x 0, and a window wider than its screen.
 */
#include "common/screen_centre.h"

#include <QtTest>

using namespace zorvex;

class TestScreenCentre : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void centres_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("corner");
        // (1366 − 1000) / 2 = 183 and (768 − 660) / 2 = 54, so there is nothing to round.
        QTest::newRow("even gaps") << QRect(0, 0, 1366, 768) << QSize(1000, 660) << QPoint(183, 54);
        // (1366 − 351) / 2 = 507.5 goes to 508, (768 − 267) / 2 = 250.5 to 250: halves to even.
        QTest::newRow("half to even, up") << QRect(0, 0, 1366, 768) << QSize(351, 267) << QPoint(508, 250);
        // (1366 − 353) / 2 = 506.5 goes to 506, and (768 − 269) / 2 = 249.5 goes to 250.
        QTest::newRow("half to even, down") << QRect(0, 0, 1366, 768) << QSize(353, 269) << QPoint(506, 250);
        // (1280 − 401) / 2 = 439.5 goes to 440, which is added to the screen's left edge of 1920;
        // (1024 − 300) / 2 = 362.
        QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QSize(401, 300) << QPoint(1920 + 440, 362);
        // (1366 − 1401) / 2 = −17.5 goes to −18.
        QTest::newRow("wider than the screen") << QRect(0, 0, 1366, 768) << QSize(1401, 768) << QPoint(-18, 0);
    }
    void centres()
    {
        QFETCH(QRect, screen);
        QFETCH(QSize, window);
        QFETCH(QPoint, corner);
        QCOMPARE(centredIn(screen, window), corner);
    }
};

QTEST_GUILESS_MAIN(TestScreenCentre)
#include "test_screen_centre.moc"
