/*
 * Checks that a time of day is turned into the right moment when the local clock jumps. It starts
 * with the two functions that find a moment from a time, goes on to typed text read against a
 * local now, and ends with a whole countdown run on a fake clock up to its alarm. Most expected
 * moments are written in UTC, because in the repeated hour a local time alone does not say which
 * of two moments is meant.
 */
#include "common/TimeText.h"
#include "common/WallClock.h"
#include "countdown/Countdown.h"
#include "countdown/Ticker.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeCountdownServices.h"
#include "fakes/Settings.h"

#include <QTest>
#include <QTimeZone>

// Countdowns to a time of day on the two daylight-saving nights of Europe/Berlin (the test runs in
// that zone): the clock jumps from 02:00 to 03:00 on 29 March 2026 and from 03:00 back to 02:00 on
// 25 October 2026.
class TestWallClock : public QObject
{
    Q_OBJECT

    static QDateTime local(int month, int day, int h, int m) { return QDateTime(QDate(2026, month, day), QTime(h, m)); }
    // Berlin is one hour ahead of UTC in winter and two in summer, so 02:15 on 25 October is 00:15
    // UTC the first time and 01:15 UTC the second.
    static QDateTime utc(int month, int day, int h, int m)
    {
        return QDateTime(QDate(2026, month, day), QTime(h, m), Qt::UTC);
    }

private slots:
    // The rows hold only in this zone, so a run in another one stops here and does not fail row by
    // row.
    void initTestCase() { QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin")); }

    void nextLocalTime_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QDateTime>("moment");
        QTest::addRow("an ordinary night") << local(3, 20, 23, 0) << QTime(2, 30) << utc(3, 21, 1, 30);
        // 02:30 does not exist that night. The answer is 03:00 summer time, which is 01:00 UTC,
        // and not 03:30.
        QTest::addRow("in the gap: the first moment after it")
            << local(3, 29, 1, 0) << QTime(2, 30) << utc(3, 29, 1, 0);
        QTest::addRow("in the gap, from the evening before") << local(3, 28, 23, 0) << QTime(2, 30) << utc(3, 29, 1, 0);
        QTest::addRow("after the gap") << local(3, 29, 1, 0) << QTime(3, 30) << utc(3, 29, 1, 30);
        QTest::addRow("the repeated hour: its first time") << local(10, 25, 1, 0) << QTime(2, 15) << utc(10, 25, 0, 15);
        QTest::addRow("after the repeated hour") << local(10, 25, 1, 0) << QTime(3, 15) << utc(10, 25, 2, 15);
        // 02:15 has passed on the 25th, so the next one is on the 26th in winter time: 01:15 UTC.
        QTest::addRow("tomorrow") << local(10, 25, 23, 0) << QTime(2, 15) << utc(10, 26, 1, 15);
    }
    void nextLocalTime()
    {
        QFETCH(QDateTime, now);
        QFETCH(QTime, time);
        QFETCH(QDateTime, moment);
        // The leading :: is needed, as the test function of the same name hides the global one.
        QCOMPARE(::nextLocalTime(time, now).toUTC(), moment);
    }

    // Here the date is given, so there is no now and no moving on to the next day.
    void localTimeOn_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QDateTime>("moment");
        QTest::addRow("an ordinary day") << QDate(2026, 3, 20) << QTime(2, 30) << utc(3, 20, 1, 30);
        QTest::addRow("in the gap: the first moment after it")
            << QDate(2026, 3, 29) << QTime(2, 30) << utc(3, 29, 1, 0);
        QTest::addRow("the repeated hour: its first time") << QDate(2026, 10, 25) << QTime(2, 15) << utc(10, 25, 0, 15);
    }
    void localTimeOn()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QDateTime, moment);
        QCOMPARE(::localTimeOn(date, time).toUTC(), moment);
    }

    // A typed time of day counts by the local clock's rules when now is local time.
    void typedTimeOfDay_onTheLocalClock_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("seconds");
        // From 23:00 winter time to 03:00 summer time the clock shows four hours, but only three
        // pass.
        QTest::addRow("in the gap") << local(3, 28, 23, 0) << "at 2:30" << 3 * 3600;
        QTest::addRow("tomorrow, in the gap") << local(3, 28, 12, 0) << "tomorrow 2:30" << 14 * 3600;
        // Noon to noon with one hour repeated: 10:00 UTC to 11:00 UTC on the next day, 25 hours.
        QTest::addRow("tomorrow, across the repeated hour") << local(10, 24, 12, 0) << "tomorrow 12:00" << 25 * 3600;
    }
    void typedTimeOfDay_onTheLocalClock()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QFETCH(int, seconds);
        const TimeTextReader reader(QLocale(QStringLiteral("en_GB")), TimeWords::english());
        const std::optional<TypedTime> typed = reader.read(text, now);
        QVERIFY(typed.has_value());
        QCOMPARE(typed->seconds, seconds);
    }

    void countdown_acrossTheChange_endsAtTheTrueLocalTime_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<bool>("untilTime");
        QTest::addColumn<int>("minutes"); // the length, or the time of day as hours * 60 + minutes
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("shownSeconds");
        // 150 is 2 * 60 + 30, so 02:30. The wait is 3600 seconds, and the countdown shows 3599
        // right after its start.
        QTest::addRow("until 02:30 in the gap") << local(3, 29, 1, 0) << true << 150 << local(3, 29, 3, 0) << 3599;
        // 01:00 summer time is 23:00 UTC, and 75 minutes later it is 00:15 UTC: 4500 seconds,
        // shown as 4499.
        QTest::addRow("until 02:15, repeated hour") << local(10, 25, 1, 0) << true << 135 << utc(10, 25, 0, 15) << 4499;
        // A plain length is real elapsed time: one hour after 01:30 the clock reads 03:30.
        QTest::addRow("an hour across spring") << local(3, 29, 1, 30) << false << 60 << local(3, 29, 3, 30) << 3599;
        QTest::addRow("an hour across autumn") << utc(10, 24, 23, 30) << false << 60 << utc(10, 25, 0, 30) << 3599;
    }
    void countdown_acrossTheChange_endsAtTheTrueLocalTime()
    {
        QFETCH(QDateTime, start);
        QFETCH(bool, untilTime);
        QFETCH(int, minutes);
        QFETCH(QDateTime, end);
        QFETCH(int, shownSeconds);
        TestSettings files;
        QVERIFY(files.write({}));
        FakeCountdownServices services;
        FakeClock clock;
        // The wall time is set before the countdown is built and started, since the end is worked
        // out from it.
        clock.setWall(start.toLocalTime());
        // The wall clock's time when the alarm sounds.
        QDateTime alarmAt;
        // Notes the wall time from inside the play call, so the alarm's moment is caught as it
        // sounds and not after advance() has returned.
        services.duringPlay = [&](const FakeCountdownServices::Play& play) {
            if (play.alarm)
                alarmAt = clock.wall;
        };
        // The ticker and the countdown are declared after the clock, settings and services they
        // use, so they are destroyed before them.
        Ticker ticker(clock);
        Countdown c(ticker, clock, files.settings);
        c.setServices(&services);
        if (untilTime)
            QVERIFY(c.startUntil(QTime(minutes / 60, minutes % 60)));
        else
            QVERIFY(c.start(minutes * 60));
        QCOMPARE(c.endTime().toUTC(), end.toUTC());
        QCOMPARE(c.secondsLeft(), shownSeconds);
        // The clock moves in milliseconds. After this step the shown seconds are used up, but the
        // countdown is still counting; the alarm comes with the one second more below.
        clock.advance(qint64(shownSeconds) * 1000);
        QCOMPARE(services.plays.size(), 1); // the opening sound only
        QCOMPARE(c.state(), CountdownState::Counting);
        clock.advance(1000);
        QCOMPARE(services.plays.size(), 2);
        QVERIFY(services.plays.last().alarm);
        QVERIFY(services.plays.last().waits);
        QVERIFY(c.alarmShowing());
        QCOMPARE(clock.wall.toUTC(), end.toUTC());
        QCOMPARE(alarmAt.toUTC(), end.toUTC());
    }
};

// The tests need an event loop at most, not a display; the moc output for the class above follows.
QTEST_GUILESS_MAIN(TestWallClock)
#include "TestWallClock.moc"
