#include "app/WindowTitles.h"

#include <QTest>
#include <QWidget>

#include <memory>

// The titles of one tick, held and handed over together.
class TestWindowTitles : public QObject
{
    Q_OBJECT

    // Every title a window was given, in the order given, each as "<window>:<title>".
    QStringList given;

    std::unique_ptr<QWidget> window(const QString& name, const QString& title)
    {
        auto w = std::make_unique<QWidget>();
        w->setWindowTitle(title);
        connect(w.get(), &QWidget::windowTitleChanged, this,
                [this, name](const QString& t) { given << name + u':' + t; });
        return w;
    }

private slots:
    void init() { given.clear(); }

    void outsideAHold_aTitleIsSetAtOnce_andOnlyWhenItChanges()
    {
        WindowTitles titles;
        auto a = window(QStringLiteral("a"), QStringLiteral("Brevimo"));
        titles.set(*a, QStringLiteral("00:04:59 – Brevimo"));
        titles.set(*a, QStringLiteral("00:04:59 – Brevimo"));
        QCOMPARE(given, QStringList({"a:00:04:59 – Brevimo"}));
    }

    void inAHold_titlesWait_andLeaveTogetherInTheOrderTheyCame()
    {
        WindowTitles titles;
        auto a = window(QStringLiteral("a"), QStringLiteral("Brevimo"));
        auto b = window(QStringLiteral("b"), QStringLiteral("Brevimo (2)"));
        auto c = window(QStringLiteral("c"), QStringLiteral("Brevimo (3)"));
        auto gone = window(QStringLiteral("gone"), QStringLiteral("Brevimo (4)"));
        titles.hold();
        titles.hold(); // a tick within a tick
        titles.set(*b, QStringLiteral("00:00:14 – Brevimo (2)"));
        titles.set(*a, QStringLiteral("00:04:59 – Brevimo"));
        titles.set(*gone, QStringLiteral("00:00:09 – Brevimo (4)"));
        // A later title replaces the earlier one, also when it is the one the window shows.
        titles.set(*b, QStringLiteral("00:00:13 – Brevimo (2)"));
        titles.set(*c, QStringLiteral("00:00:01 – Brevimo (3)"));
        titles.set(*c, QStringLiteral("Brevimo (3)"));
        gone.reset();
        titles.release();
        QVERIFY(given.isEmpty());
        QCOMPARE(b->windowTitle(), QStringLiteral("Brevimo (2)"));

        titles.release();
        QCOMPARE(given, QStringList({"b:00:00:13 – Brevimo (2)", "a:00:04:59 – Brevimo"}));
        // The hold has ended: the next title goes at once, and an extra release changes nothing.
        titles.release();
        titles.set(*c, QStringLiteral("00:00:01 – Brevimo (3)"));
        QCOMPARE(given.last(), QStringLiteral("c:00:00:01 – Brevimo (3)"));
    }
};

QTEST_MAIN(TestWindowTitles)
#include "TestWindowTitles.moc"
