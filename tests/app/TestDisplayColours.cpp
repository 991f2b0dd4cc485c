/*
 * Measures the display's navy, red and grey against the background they are drawn on, with 3:1 as
 * the lowest contrast allowed. The first test pins contrastRatio() to known figures, because the
 * others measure with it. The next puts displayColours() through a table of backgrounds, and the
 * last paints a real TDisplayLabel and reads the contrast back from its pixels.
 */
#include "app/DisplayColours.h"
#include "app/DisplayLabel.h"

#include <QApplication>
#include <QTest>

// The display's digits over the backgrounds of light and dark palettes.
class TestDisplayColours : public QObject
{
    Q_OBJECT

private slots:
    // Ratios are compared as rounded hundredths, so 21:1 is 2100. Black on white gives (1 + 0.05)
    // / (0 + 0.05) = 21, the highest ratio, and a colour on itself gives 1, the lowest.
    void contrast_matchesTheGuidelinesFigures()
    {
        QCOMPARE(qRound(contrastRatio(Qt::black, Qt::white) * 100), 2100);
        QCOMPARE(qRound(contrastRatio(Qt::white, Qt::white) * 100), 100);
        // The fault seen in a dark theme: navy on #323232.
        QCOMPARE(qRound(contrastRatio(QColor(0, 0, 128), QColor(0x32, 0x32, 0x32)) * 100), 125);
    }

    void colours_keepThreeToOne_onLightAndDarkBackgrounds_data()
    {
        QTest::addColumn<QColor>("background");
        // A false row does not demand that both colours change, only that the results pass the
        // checks made for all rows.
        QTest::addColumn<bool>("light"); // the seed's navy and red are kept
        QTest::addRow("Fusion's light button") << QColor(0xef, 0xef, 0xef) << true;
        QTest::addRow("white") << QColor(Qt::white) << true;
        QTest::addRow("Adwaita light") << QColor(0xf6, 0xf5, 0xf4) << true;
        QTest::addRow("Windows' button face") << QColor(0xf0, 0xf0, 0xf0) << true;
        QTest::addRow("a dark theme's #323232") << QColor(0x32, 0x32, 0x32) << false;
        QTest::addRow("Adwaita dark") << QColor(0x24, 0x24, 0x24) << false;
        QTest::addRow("Breeze dark") << QColor(0x31, 0x36, 0x3b) << false;
        QTest::addRow("black") << QColor(Qt::black) << false;
        // Pure red is about as luminous as this grey, roughly 0.213 against 0.216, which makes a
        // ratio near 1:1, so red cannot stay as it is here although navy would reach 3:1.
        QTest::addRow("middle grey") << QColor(0x80, 0x80, 0x80) << false;
        QTest::addRow("dark blue") << QColor(0x10, 0x20, 0x60) << false;
    }
    void colours_keepThreeToOne_onLightAndDarkBackgrounds()
    {
        QFETCH(QColor, background);
        QFETCH(bool, light);
        const DisplayColours colours = displayColours(background);
        for (const QColor& c : {colours.navy, colours.red, colours.grey})
            QVERIFY2(contrastRatio(c, background) >= 3.0,
                     qPrintable(QStringLiteral("%1 on %2: %3:1")
                                    .arg(c.name(), background.name())
                                    .arg(contrastRatio(c, background), 0, 'f', 2)));
        // Only navy and red have fixed values to keep; grey is held just to the contrast and to
        // being different.
        if (light) {
            QCOMPARE(colours.navy, QColor(0, 0, 128));
            QCOMPARE(colours.red, QColor(255, 0, 0));
        }
        // Three states, three colours that tell them apart.
        QVERIFY(colours.navy != colours.red && colours.red != colours.grey && colours.navy != colours.grey);
        // A shade of the seed's own hue.
        QCOMPARE(colours.navy.hue(), 240);
        QCOMPARE(colours.red.hue(), 0);
    }

    // The digits as the display paints them, in a window of a dark palette: the ink that reaches the
    // screen keeps 3:1 with the background around it.
    void display_inADarkPalette_paintsReadableDigits()
    {
        QWidget window;
        QPalette dark;
        dark.setColor(QPalette::Button, QColor(0x32, 0x32, 0x32));
        dark.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
        dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        window.setPalette(dark);
        // The window fills itself with the Button colour, the same one that the contrast is
        // measured against below.
        window.setBackgroundRole(QPalette::Button);
        window.setAutoFillBackground(true);
        window.resize(320, 100);
        auto* display = new TDisplayLabel(QStringLiteral("12:34:56"), &window);
        display->setGeometry(8, 5, 305, 90);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(48);
        display->setFont(font);
        display->setAlignment(Qt::AlignCenter);
        display->setForegroundRole(QPalette::WindowText); // as the window sets it
        const QColor background = dark.color(QPalette::Button);
        // This overload takes the widget itself instead of a background colour.
        const DisplayColours colours = displayColours(*display);
        for (const QColor& digits : {colours.navy, colours.red, colours.grey}) {
            // Changes the text colour alone and keeps the rest of the label's palette, so the
            // background stays the same for all three colours.
            QPalette p = display->palette();
            p.setColor(QPalette::WindowText, digits);
            display->setPalette(p);
            // grab() renders the window with its child into an image, so the window need not be
            // shown.
            const QImage shot = window.grab().toImage();
            // Starts at the lowest possible ratio. Smoothed edges blend ink with background and
            // have less contrast, so the highest value over all pixels stands for the solid part
            // of the strokes. If nothing but background were painted, it would stay at 1 and the
            // check would fail.
            double best = 1;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    best = std::max(best, contrastRatio(shot.pixelColor(x, y), background));
            QVERIFY2(best >= 3.0, qPrintable(QStringLiteral("%1: %2:1").arg(digits.name()).arg(best)));
        }
    }
};

QTEST_MAIN(TestDisplayColours)
#include "TestDisplayColours.moc"
