#include "app/MainForm.h"
#include "app/WindowImages.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

// Every picture of the windows at 1x, 1.5x and 2x: drawn for that scale, not a smaller one scaled up.
// The program runs at twice the scale here (QT_SCALE_FACTOR=2, as on a high-density screen).
class TestWindowImages : public QObject
{
    Q_OBJECT

    // The pixels alone, whatever scale they are marked for.
    static QImage argb(const QImage& image)
    {
        QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        pixels.setDevicePixelRatio(1);
        return pixels;
    }

private slots:
    void imageList_hasAnImageForEachScale_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<qreal>("scale");
        const char* const names[] = {"plus", "minus", "pencil", "floppy disk", "red cross", "folder"};
        for (int i = 0; i < 6; ++i)
            for (qreal scale : {1.0, 1.5, 2.0})
                QTest::addRow("%s at %.1fx", names[i], scale) << i << scale;
    }
    void imageList_hasAnImageForEachScale()
    {
        QFETCH(int, index);
        QFETCH(qreal, scale);
        static const char* const files[] = {"add", "remove", "edit", "save", "clear", "folder"};
        const int pixels = qRound(16 * scale);
        const QImage drawn(QStringLiteral(":/images/%1x%1/%2.png").arg(pixels).arg(QLatin1String(files[index])));
        QCOMPARE(drawn.size(), QSize(pixels, pixels));
        const QPixmap shown = imageListIcon(index).pixmap(QSize(16, 16), scale);
        QCOMPARE(shown.size(), QSize(pixels, pixels)); // device pixels: nothing left for scaling to do
        QCOMPARE(argb(shown.toImage()), argb(drawn));
    }

    // The window's own button at this run's scale of 2: its 16 x 16 image comes from the 32-pixel one.
    void clearButton_atTwiceTheScale_showsTheImageDrawnForIt()
    {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        TMainForm form;
        auto* button = form.findChild<QToolButton*>(QStringLiteral("btnTimerClear"));
        QVERIFY(button);
        const QPixmap shown = button->icon().pixmap(button->iconSize(), button->devicePixelRatioF());
        QCOMPARE(shown.size(), button->iconSize() * 2);
        QCOMPARE(argb(shown.toImage()), argb(QImage(QStringLiteral(":/images/32x32/clear.png"))));
    }

    void programIcon_hasAnImageForEachScaleOfItsSmallSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("scale");
        for (int size : {16, 32, 64})
            for (qreal scale : {1.0, 1.5, 2.0})
                if (size != 64 || scale != 1.5) // 96 pixels: between the theme's sizes
                    QTest::addRow("%d at %.1fx", size, scale) << size << scale;
    }
    void programIcon_hasAnImageForEachScaleOfItsSmallSizes()
    {
        QFETCH(int, size);
        QFETCH(qreal, scale);
        const int pixels = qRound(size * scale);
        const QPixmap shown = programIcon().pixmap(QSize(size, size), scale);
        QCOMPARE(shown.size(), QSize(pixels, pixels));
        QCOMPARE(argb(shown.toImage()), argb(QImage(QStringLiteral(":/icons/%1x%1/brevimo.png").arg(pixels))));
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestWindowImages test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestWindowImages.moc"
