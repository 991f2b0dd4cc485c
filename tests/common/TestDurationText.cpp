#include "common/DurationText.h"

#include <QLocale>
#include <QTest>

// Durations as the display, the status text and the alarm footer write them. Run under a 24-hour
// locale (en_GB) and a 12-hour one (en_US); the registration says which clock to expect, so that a
// locale that leaks in from the caller fails the test instead of choosing its expectations.
class TestDurationText : public QObject
{
    Q_OBJECT

    static bool twelveHour() { return qgetenv("BREVIMO_TEST_CLOCK") == "12"; }

private slots:
    void initTestCase()
    {
        const QByteArray clock = qgetenv("BREVIMO_TEST_CLOCK");
        QVERIFY2(clock == "12" || clock == "24", "BREVIMO_TEST_CLOCK must be 12 or 24");
    }

    void timeZoneFieldIsRemoved()
    {
        const QString system = QLocale::system().timeFormat(QLocale::LongFormat);
#ifdef Q_OS_WIN
        // Windows' long time formats name no zone: the system's format stands, its AM/PM marker kept.
        QVERIFY(!system.contains(QLatin1Char('t')));
        QCOMPARE(longTimeFormat(), system.simplified());
#else
        QVERIFY(system.contains(QLatin1Char('t')));
#endif
        QVERIFY(!longTimeFormat().contains(QLatin1Char('t')));
        QVERIFY(!longTimeFormat().endsWith(QLatin1Char(' ')));
    }

    void durations_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("h24");
        QTest::addColumn<QString>("h12");
        QTest::addRow("zero") << qint64(0) << "00:00:00"
                              << "12:00:00 AM";
        QTest::addRow("25 min less 1 s") << qint64(1499) << "00:24:59"
                                         << "12:24:59 AM";
        QTest::addRow("hour less 1 s") << qint64(3599) << "00:59:59"
                                       << "12:59:59 AM";
        QTest::addRow("footer 3725 s") << qint64(3725) << "01:02:05"
                                       << "1:02:05 AM";
        QTest::addRow("day less 1 s") << qint64(86399) << "23:59:59"
                                      << "11:59:59 PM";
        QTest::addRow("a day") << qint64(86400) << "24:00:00"
                               << "24:00:00";
        QTest::addRow("25 hours") << qint64(90000) << "25:00:00"
                                  << "25:00:00";
        QTest::addRow("long task") << qint64(2147483647) << "596523:14:07"
                                   << "596523:14:07";
        QTest::addRow("negative") << qint64(-5) << "00:00:00"
                                  << "12:00:00 AM";
    }
    void durations()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, h24);
        QFETCH(QString, h12);
        QCOMPARE(durationText(seconds), twelveHour() ? h12 : h24);
    }

    void clock_usesTheSameFormat()
    {
        QCOMPARE(clockText(QTime(13, 4, 5)), twelveHour() ? QStringLiteral("1:04:05 PM") : QStringLiteral("13:04:05"));
    }
};

QTEST_GUILESS_MAIN(TestDurationText)
#include "TestDurationText.moc"
