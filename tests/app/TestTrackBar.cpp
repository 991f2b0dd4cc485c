#include "app/TrackBarEx.h"
#include "app/TrackBarPixels.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

// The track bar's band of whole minutes left, read from the pixels that the style and the band draw.
class TestTrackBar : public QObject
{
    Q_OBJECT

private slots:
    void band_coversTheMinutesLeft_notTheWayToTheThumb_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("rightToLeft");
        // Breeze, the desktop's own style where it is installed.
        for (const char* style : {"Fusion", "Breeze"}) {
            QTest::addRow("%s", style) << style << false;
            QTest::addRow("%s, right to left", style) << style << true;
        }
    }
    void band_coversTheMinutesLeft_notTheWayToTheThumb()
    {
        QFETCH(QString, style);
        QFETCH(bool, rightToLeft);
        const std::unique_ptr<QStyle> look(QStyleFactory::create(style));
        if (!look)
            QSKIP("style not installed");
        TTrackBarEx bar;
        bar.setStyle(look.get());
        bar.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        bar.setRange(0, 240);
        bar.setTickInterval(5);
        bar.setGeometry(0, 0, 278, 38);
        bar.setValue(90);
        bar.setSelEnd(30);

        const TrackBarPixels pixels(bar);
        QCOMPARE(pixels.xOf(30) < pixels.xOf(90), !rightToLeft); // the slider runs as the layout does
        QVERIFY(!pixels.underThumb(60));
        const QString unbanded = pixels.wrong(2, 28, true);
        QVERIFY2(unbanded.isEmpty(), qPrintable(QStringLiteral("no band at ") + unbanded));
        const QString banded = pixels.wrong(32, 88, false);
        QVERIFY2(banded.isEmpty(), qPrintable(QStringLiteral("band colour at ") + banded));

        // The band follows the minutes left, and goes with the last of them.
        bar.setSelEnd(10);
        const QString shrunk = TrackBarPixels(bar).wrong(12, 88, false);
        QVERIFY2(shrunk.isEmpty(), qPrintable(QStringLiteral("band colour at ") + shrunk));
        bar.setSelEnd(0);
        const QString gone = TrackBarPixels(bar).wrong(1, 88, false);
        QVERIFY2(gone.isEmpty(), qPrintable(QStringLiteral("band colour at ") + gone));
    }
};

QTEST_MAIN(TestTrackBar)
#include "TestTrackBar.moc"
