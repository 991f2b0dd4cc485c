// The work that follows the window's first paint: after it, once, and not at all for a window gone.
#include "app/FirstPaint.h"

#include <QPainter>
#include <QtTest>

namespace {

class PaintedWidget : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        ++paints;
    }
};

} // namespace

class TestFirstPaint : public QObject
{
    Q_OBJECT
private slots:
    void runsOnceAfterThePaint()
    {
        PaintedWidget window;
        window.resize(200, 100);
        QList<int> paintsWhenRun;
        afterFirstPaint(
            window, [&] { paintsWhenRun << window.paints; }, 60000);
        QCOMPARE(paintsWhenRun.size(), 0); // not before the window is shown
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(paintsWhenRun.size(), 1, 10000);
        QVERIFY(paintsWhenRun[0] >= 1);
        window.repaint();
        window.update();
        QTRY_VERIFY(window.paints >= paintsWhenRun[0] + 2);
        QCoreApplication::processEvents();
        QCOMPARE(paintsWhenRun.size(), 1);
    }

    void aWindowNeverPaintedRunsItAfterTheBound()
    {
        PaintedWidget window; // never shown
        int runs = 0;
        afterFirstPaint(
            window, [&] { ++runs; }, 50);
        QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 5000);
        window.show();
        QTRY_VERIFY(window.paints >= 1);
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }

    void aWindowGoneRunsNothing()
    {
        int runs = 0;
        {
            PaintedWidget window;
            window.show();
            afterFirstPaint(
                window, [&] { ++runs; }, 50);
        }
        QTest::qWait(200); // past the bound: nothing is left to run it
        QCOMPARE(runs, 0);
    }
};

QTEST_MAIN(TestFirstPaint)
#include "TestFirstPaint.moc"
