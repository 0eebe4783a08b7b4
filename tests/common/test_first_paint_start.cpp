/*
 * Tests FirstPaintStart, which runs work once its window has first been painted and then calls a
 * completion callback. An exception from the work is held until rethrowFailure, completion still
 * happens for a window never shown, and later paints do not run the work again.
 */
#include "common/first_paint_start.h"

#include <QPainter>
#include <QWidget>
#include <QtTest>
#include <stdexcept>

using namespace zorvex;

namespace {

// A window that counts its paints.
class CountingWindow : public QWidget {
public:
    // Read by the work to learn how many paints came before it started.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

} // namespace

// The work of a waiting window starts once the window has been painted, not on a clock.
class TestFirstPaintStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsAfterTheFirstPaint_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<int>("paintsBeforeWork");
        QTest::newRow("shown") << true << false << 1;
        QTest::newRow("shown, work fails") << true << true << 1;
        // Never painted (hidden on another desktop): the work still runs instead of hanging.
        QTest::newRow("never shown") << false << false << 0;
    }
    void startsAfterTheFirstPaint()
    {
        QFETCH(bool, shown);
        QFETCH(bool, throws);
        QFETCH(int, paintsBeforeWork);
        CountingWindow window;
        window.resize(200, 80);
        // Stays at -1 if the work never runs.
        int paintsSeen = -1;
        bool done = false;
        FirstPaintStart start(
            window,
            [&] {
                paintsSeen = window.paints;
                if (throws)
                    throw std::runtime_error("open failed");
            },
            [&] { done = true; });
        if (shown)
            window.show();
        // The work must not run inside the constructor or show(); it waits for events to be
        // processed.
        QVERIFY(!done);
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        // A shown window has been painted exactly once when the work starts; a hidden one never.
        QCOMPARE(paintsSeen, paintsBeforeWork);
        // Work that throws still completes; its exception comes out only through rethrowFailure.
        if (throws)
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, start.rethrowFailure());
        else
            start.rethrowFailure();
    }

    void paintsLaterDoNotStartItAgain()
    {
        CountingWindow window;
        window.resize(200, 80);
        int runs = 0;
        FirstPaintStart start(window, [&] { ++runs; }, [] {});
        window.show();
        QTRY_COMPARE(runs, 1);
        // A direct repaint and a queued update both get time to arrive before the count is
        // checked.
        window.repaint();
        window.update();
        QTest::qWait(50);
        QCOMPARE(runs, 1);
    }
};

QTEST_MAIN(TestFirstPaintStart)
#include "test_first_paint_start.moc"
