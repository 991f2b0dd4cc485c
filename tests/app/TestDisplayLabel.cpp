// The clock display draws its text from images of its glyphs: it must look as a label drawing the
// same text would, and follow every change of text, colour and font.
#include "app/DisplayLabel.h"

#include <QPaintEvent>
#include <QScreen>
#include <QtTest>

namespace {

// The box around the pixels of `ink` colour (within a tolerance for antialiasing), and their count.
struct Ink
{
    // Starts as a null rectangle. Uniting that with the first pixel found gives just that pixel,
    // so no special first case is needed, and a picture without ink leaves it null.
    QRect box;
    int pixels = 0;
};

// Renders the widget into an image, whether it is shown or not, and tests each pixel by the summed
// difference of its three channels. For navy (0, 0, 128) the pixel (20, 20, 140) differs by 52 and
// counts, while an edge half blended with white differs by more than 300 and does not. The box
// therefore encloses the solid parts of the glyphs.
Ink inkOf(QWidget& widget, const QColor& ink)
{
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    Ink found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) <
                60) {
                found.box |= QRect(x, y, 1, 1);
                ++found.pixels;
            }
        }
    return found;
}

int textControls(QObject& label)
{
    int n = 0;
    for (QObject* child : label.findChildren<QObject*>())
        n += child->inherits("QWidgetTextControl");
    return n;
}

// Takes the base class, so a plain label and the display get exactly the same frame, font, colours
// and size. What then differs in the images comes from the way each of them paints.
void setUp(QLabel& label, const QString& text, const QColor& colour, int pixelSize)
{
    label.setFrameStyle(QFrame::Panel | QFrame::Raised);
    label.setLineWidth(2);
    label.setAlignment(Qt::AlignCenter);
    label.setForegroundRole(QPalette::WindowText);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    // A white ground that is filled in keeps the background far from the ink colours, so it is
    // never counted as ink.
    palette.setColor(QPalette::Window, Qt::white);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    QFont font = label.font();
    font.setPixelSize(pixelSize);
    label.setFont(font);
    label.setText(text);
    // One fixed size for all texts and fonts, so that positions can be compared. The largest text
    // of the tests has to fit into it.
    label.resize(305, 90);
}

// Collects what a widget paints.
class PaintSpy : public QObject
{
public:
    // Keeps a reference to the caller's region, so the region must live as long as the spy.
    // Regions add up until the caller empties it.
    PaintSpy(QWidget& widget, QRegion& painted) : m_painted(painted) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted |= static_cast<QPaintEvent*>(event)->region();
        // False lets the event go on to the widget; true would swallow the paint and leave the
        // widget undrawn.
        return false;
    }

private:
    QRegion& m_painted;
};

} // namespace

class TestDisplayLabel : public QObject
{
    Q_OBJECT
private slots:
    void looksAsALabelDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        // The rows vary size and width, add letters and a space, and end with digits outside
        // ASCII.
        QTest::newRow("time left") << QStringLiteral("00:24:59") << 48;
        QTest::newRow("narrower face") << QStringLiteral("23:59:58") << 40;
        QTest::newRow("time of day with letters") << QStringLiteral("2:35:07 PM") << 36;
        QTest::newRow("small") << QStringLiteral("01:00:00") << 14;
        QTest::newRow("digits that need the shaper") << QStringLiteral("\u0661\u0662:\u0663\u0664:\u0665\u0666") << 40;
    }

    void looksAsALabelDoes()
    {
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        const QColor navy(0, 0, 128);
        QLabel label;
        TDisplayLabel display(QString{});
        setUp(label, text, navy, pixelSize);
        setUp(display, text, navy, pixelSize);
        const Ink expected = inkOf(label, navy);
        const Ink drawn = inkOf(display, navy);
        // Guards against an empty comparison: two blank pictures would agree in everything that
        // follows.
        QVERIFY(expected.pixels > 20);
        // The same place to a pixel or two, and about as much ink.
        for (int edge : {drawn.box.left() - expected.box.left(), drawn.box.right() - expected.box.right(),
                         drawn.box.top() - expected.box.top(), drawn.box.bottom() - expected.box.bottom()})
            QVERIFY2(std::abs(edge) <= 2, qPrintable(QStringLiteral("ink at %1,%2 %3x%4, a label's at %5,%6 %7x%8")
                                                         .arg(drawn.box.x())
                                                         .arg(drawn.box.y())
                                                         .arg(drawn.box.width())
                                                         .arg(drawn.box.height())
                                                         .arg(expected.box.x())
                                                         .arg(expected.box.y())
                                                         .arg(expected.box.width())
                                                         .arg(expected.box.height())));
        // The allowance is a tenth, rounded down: with 1234 pixels in the label, 123 more or fewer
        // pass. It catches doubled or missing glyphs that happen to leave the box unchanged.
        QVERIFY2(std::abs(drawn.pixels - expected.pixels) <= expected.pixels / 10,
                 qPrintable(QStringLiteral("%1 pixels of ink, a label's %2").arg(drawn.pixels).arg(expected.pixels)));
    }

    void followsTextColourAndFont()
    {
        const QColor navy(0, 0, 128);
        const QColor red(255, 0, 0);
        TDisplayLabel display(QString{});
        setUp(display, QStringLiteral("00:00:01"), navy, 48);
        const Ink before = inkOf(display, navy);

        display.setText(QStringLiteral("00:00:00")); // one glyph differs, the others come from the cache
        const Ink changed = inkOf(display, navy);
        // The position is not compared, only the amount of ink: a 0 and a 1 differ in it, so an
        // equal count would mean that the old picture was drawn again.
        QVERIFY(changed.pixels != before.pixels);

        QPalette palette = display.palette();
        palette.setColor(QPalette::WindowText, red);
        display.setPalette(palette);
        // Images drawn in the old colour must not be reused after the palette changes. The next
        // lines check that the new picture has the same shape.
        QCOMPARE(inkOf(display, navy).pixels, 0); // nothing of the old colour is left
        const Ink recoloured = inkOf(display, red);
        QCOMPARE(recoloured.box, changed.box);
        QVERIFY(std::abs(recoloured.pixels - changed.pixels) <= changed.pixels / 20); // edges differ a little

        QFont font = display.font();
        font.setPixelSize(24);
        display.setFont(font);
        const Ink smaller = inkOf(display, red);
        // Half the pixel size gives about half the height. The limit of two thirds leaves room for
        // rounding: 36 pixels before would allow at most 23 now.
        QVERIFY(smaller.box.height() < changed.box.height() * 2 / 3);

        // An empty text must clear the display and not leave the last glyphs standing.
        display.setText(QString());
        QCOMPARE(inkOf(display, red).pixels, 0);
    }

    void showText_repaintsOnlyWhatChanged()
    {
        // What the window shows (its backing store) must be what a full repaint would show, after
        // every step; a change of the last digit repaints that digit only.
        QWidget window;
        window.resize(330, 110);
        auto* display = new TDisplayLabel(QString{}, &window);
        setUp(*display, QStringLiteral("00:24:59"), QColor(0, 0, 128), 48);
        // A label whose palette differs between an active and an inactive window repaints all of itself
        // whenever the window gains or loses the focus, which another program on the display may take
        // at any time.
        QPalette palette = display->palette();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = static_cast<QPalette::ColorRole>(role);
            palette.setColor(QPalette::Inactive, r, palette.color(QPalette::Active, r));
        }
        display->setPalette(palette);
        display->move(10, 10);
        QRegion painted;
        PaintSpy spy(*display, painted);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!painted.isEmpty());
        QTest::qWait(50); // activation repaints it all once more

        const struct
        {
            const char* text;
            bool oneDigit;
        } steps[] = {{"00:24:58", true},  {"00:24:57", true}, {"00:24:50", true}, {"00:23:59", false},
                     {"00:09:59", false}, {"9:59", false},    {"", false},        {"12:00:00", false}};
        for (const auto& step : steps) {
            painted = QRegion();
            display->showText(QString::fromLatin1(step.text));
            QTRY_VERIFY2(!painted.isEmpty(), step.text);
            const QRect repainted = painted.boundingRect();
            const QImage shown =
                window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            // grab() paints all of it again
            const QImage full = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY2(shown == full, step.text);
            if (step.oneDigit)
                QVERIFY2(repainted.width() < display->width() / 5, step.text);
        }

        // A change of colour between two texts repaints all of it, in the new colour.
        palette.setColor(QPalette::WindowText, Qt::red);
        display->setPalette(palette);
        display->showText(QStringLiteral("12:00:01"));
        QTRY_VERIFY(window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32) ==
                    window.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    void shown_focusable_withoutATextControlUntilItHasTheFocus()
    {
        QWidget window;
        // First in the focus chain, as the track bar is in the window: it has the focus as it shows.
        auto* other = new QLabel(QStringLiteral("00:00:05"), &window);
        other->setFocusPolicy(Qt::StrongFocus);
        auto* display = new TDisplayLabel(QStringLiteral("00:00:05"), &window);
        display->setFocusPolicy(Qt::StrongFocus);
        display->move(0, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(textControls(*other), 1); // what a focusable label makes as it first shows
        QCOMPARE(textControls(*display), 0);
        QCOMPARE(display->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(display->text(), QStringLiteral("00:00:05"));

        display->setFocus();
        QTRY_VERIFY(display->hasFocus());
        display->showText(QStringLiteral("00:00:04"));
        QCOMPARE(display->text(), QStringLiteral("00:00:04"));
        QVERIFY(display->hasFocus());
    }

    void showText_keepsTheFocus_withoutATextControl()
    {
        QWidget window;
        auto* display = new TDisplayLabel(QStringLiteral("00:00:05"), &window);
        display->setFocusPolicy(Qt::StrongFocus);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        display->setFocus();
        QTRY_VERIFY(display->hasFocus());
        display->setText(QStringLiteral("00:00:04"));
        QCOMPARE(textControls(*display), 1); // what a focusable label rebuilds at every change

        display->showText(QStringLiteral("00:00:03"));
        QCOMPARE(display->text(), QStringLiteral("00:00:03"));
        QCOMPARE(textControls(*display), 0);
        QCOMPARE(display->focusPolicy(), Qt::StrongFocus);
        QVERIFY(display->hasFocus());
        QTest::qWait(100);
        QCOMPARE(textControls(*display), 0);
    }
};

QTEST_MAIN(TestDisplayLabel)
#include "TestDisplayLabel.moc"
