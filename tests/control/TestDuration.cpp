/*
 * Checks control::parseDuration() and control::secondsUntil() with tables of texts. Each test slot
 * has a partner ending in _data that fills the rows, and Qt Test runs the slot once per row,
 * matching QFETCH names to the column names. Good rows compare seconds; bad rows expect an empty
 * optional and a piece of the message left in control::Problem. The rows share no state, so they
 * can be added or reordered freely.
 */
#include "control/Duration.h"

#include <QTest>

// Countdown lengths as people write them, and the times of day that --until counts to.
class TestDuration : public QObject
{
    Q_OBJECT

private slots:
    void goodDuration_givesSeconds_data()
    {
        // The text comes as a list because a duration may be spread over several command line
        // arguments.
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<int>("seconds");
        QTest::addRow("bare number is minutes") << QStringList{"5"} << 300;
        QTest::addRow("one minute") << QStringList{"1"} << 60;
        QTest::addRow("seconds") << QStringList{"90s"} << 90;
        QTest::addRow("minutes") << QStringList{"5m"} << 300;
        QTest::addRow("hours") << QStringList{"2h"} << 7200;
        QTest::addRow("hours and minutes") << QStringList{"1h30m"} << 5400;
        // 3600 + 1800 + 10 = 5410, and the next row must give the same when the shell has split
        // the text into three arguments.
        QTest::addRow("three units, one argument") << QStringList{"1h 30m 10s"} << 5410;
        QTest::addRow("three units, three arguments") << QStringList{"1h", "30m", "10s"} << 5410;
        QTest::addRow("upper case") << QStringList{"1H30M"} << 5400;
        // With two fields the first is minutes, so this is 5 * 60 + 30 = 330; hours come in with a
        // third field.
        QTest::addRow("minutes and seconds") << QStringList{"5:30"} << 330;
        // The leading field may go past 59: 90 * 60 = 5400. Fields after it may not, see "seconds
        // field of 60" below.
        QTest::addRow("minutes beyond an hour") << QStringList{"90:00"} << 5400;
        QTest::addRow("hours, minutes, seconds") << QStringList{"1:30:00"} << 5400;
        QTest::addRow("one second") << QStringList{"0:01"} << 1;
        // The upper limit itself is accepted: 99 * 3600 + 59 * 60 + 59 = 359999.
        QTest::addRow("longest") << QStringList{"99:59:59"} << 359999;
        QTest::addRow("longest in units") << QStringList{"99h59m59s"} << 359999;
        QTest::addRow("surrounding spaces") << QStringList{" 5 "} << 300;
    }
    void goodDuration_givesSeconds()
    {
        QFETCH(QStringList, parts);
        QFETCH(int, seconds);
        control::Problem problem;
        const std::optional<int> result = control::parseDuration(parts, &problem);
        QVERIFY2(result.has_value(), qPrintable(problem.message()));
        QCOMPARE(*result, seconds);
        // Success must leave the problem empty as well as return a value.
        QVERIFY(problem.isEmpty());
    }

    void badDuration_isRefused_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("message");
        const QString notDuration = QStringLiteral("is not a duration");
        QTest::addRow("unknown unit") << QStringList{"5x"} << notDuration;
        QTest::addRow("empty") << QStringList{""} << notDuration;
        QTest::addRow("units out of order") << QStringList{"30m1h"} << notDuration;
        QTest::addRow("unit without number") << QStringList{"h"} << notDuration;
        // A bare number means minutes when it stands alone; after a unit it is refused, not read
        // as 30 minutes.
        QTest::addRow("trailing bare number") << QStringList{"1h", "30"} << notDuration;
        QTest::addRow("negative") << QStringList{"-5"} << notDuration;
        QTest::addRow("fraction") << QStringList{"1.5"} << notDuration;
        QTest::addRow("seconds field of 60") << QStringList{"5:60"} << notDuration;
        QTest::addRow("minutes field of 60") << QStringList{"1:60:00"} << notDuration;
        QTest::addRow("one-digit seconds") << QStringList{"5:3"} << notDuration;
        QTest::addRow("four fields") << QStringList{"1:00:00:00"} << notDuration;
        QTest::addRow("two numbers") << QStringList{"5", "5"} << notDuration;
        QTest::addRow("zero") << QStringList{"0"} << QStringLiteral("at least one second");
        QTest::addRow("zero seconds") << QStringList{"0:00"} << QStringLiteral("at least one second");
        // 100 * 3600 = 360000, one second over the limit; 6000 minutes in the next row come to the
        // same number.
        QTest::addRow("one past the longest") << QStringList{"100:00:00"} << QStringLiteral("longer than 99:59:59");
        QTest::addRow("minutes past the longest") << QStringList{"6000"} << QStringLiteral("longer than 99:59:59");
        // 999999999 * 3600 does not fit in 32 bits, so the result must be "too long" and not a
        // wrapped number.
        QTest::addRow("huge number") << QStringList{"999999999h"} << QStringLiteral("longer than 99:59:59");
        // Twenty nines exceed even 64 bits; a number that cannot be read gets the other message.
        QTest::addRow("too many digits") << QStringList{"99999999999999999999"} << notDuration;
    }
    void badDuration_isRefused()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, message);
        control::Problem problem;
        QVERIFY(!control::parseDuration(parts, &problem).has_value());
        QVERIFY2(problem.message().contains(message), qPrintable(problem.message()));
    }

    void until_countsToTheNextTime_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("until");
        QTest::addColumn<int>("seconds");
        QTest::addRow("later today") << "10:00:00"
                                     << "14:30" << (4 * 3600 + 30 * 60);
        // 14:30 is half an hour past, so the count is 24 h - 30 min = 84600 seconds.
        QTest::addRow("earlier: tomorrow") << "15:00:00"
                                           << "14:30" << (23 * 3600 + 30 * 60);
        // An equal time means a full day, not a countdown of 0.
        QTest::addRow("now: tomorrow") << "14:30:00"
                                       << "14:30" << 24 * 3600;
        QTest::addRow("in a second") << "14:29:59"
                                     << "14:30" << 1;
        QTest::addRow("with seconds") << "14:00:00"
                                      << "14:00:30" << 30;
        QTest::addRow("midnight") << "23:00:00"
                                  << "0:00" << 3600;
    }
    void until_countsToTheNextTime()
    {
        QFETCH(QString, now);
        QFETCH(QString, until);
        QFETCH(int, seconds);
        // A fixed date in UTC keeps daylight saving changes out of the expected differences.
        const QDateTime clock(QDate(2026, 3, 10), QTime::fromString(now, QStringLiteral("HH:mm:ss")), Qt::UTC);
        // A refused time becomes -1, which no row expects, so it fails as a plain mismatch.
        QCOMPARE(control::secondsUntil(until, clock).value_or(-1), seconds);
    }

    void until_badTime_isRefused_data()
    {
        QTest::addColumn<QString>("until");
        // Midnight is written 0:00, so 24:00 is refused, and so is an hour without minutes.
        for (const char* text : {"25:00", "24:00", "14:60", "14", "2pm", "", "14:30:60", "-1:00"})
            QTest::addRow("%s", text) << QString::fromLatin1(text);
    }
    void until_badTime_isRefused()
    {
        QFETCH(QString, until);
        control::Problem problem;
        QVERIFY(!control::secondsUntil(until, QDateTime::currentDateTime(), &problem).has_value());
        QVERIFY2(problem.message().contains(QStringLiteral("is not a time of day")), qPrintable(problem.message()));
    }
};

QTEST_GUILESS_MAIN(TestDuration)
#include "TestDuration.moc"
