/*
 * Runs a real Countdown on a fake clock once per language and compares the two texts it produces:
 * the warning before the end and the note of an alarm that fell silent. The language is
 * process-wide state, so each row switches it before the countdown starts, and the end of the run
 * puts English back.
 */
#include "common/AppPaths.h"
#include "common/Gettext.h"
#include "countdown/Countdown.h"
#include "countdown/Ticker.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeCountdownServices.h"
#include "fakes/Settings.h"

#include <QTest>

#include <memory>

// The counted words of the warning and of a silenced alarm, in the program's own catalogues as the
// build compiled them: each language takes the form its own plural rule picks for the count.
class TestAlarmWords : public QObject
{
    Q_OBJECT

    FakeClock clock;

    // Needs BREVIMO_BIN_DIR in the environment, since the catalogues are looked up relative to it.
    // LANG is set before the reset, and the domain is bound again after it.
    void useLanguage(const QString& language)
    {
        qputenv("LANG", (language + QStringLiteral(".UTF-8")).toLatin1());
        gnugettext::resetForTesting();
        gnugettext::bindtextdomain(QStringLiteral("brevimo"),
                                   AppPaths::inFolder(qEnvironmentVariable("BREVIMO_BIN_DIR")).localeFolder());
        gnugettext::textdomain(QStringLiteral("brevimo"));
    }

private slots:
    void cleanupTestCase()
    {
        qputenv("LANG", "en_GB.UTF-8");
        gnugettext::resetForTesting();
    }

    // Warnings are given in seconds but worded in minutes when they come to whole ones: 1260 reads
    // as 21 minutes, 30 stays seconds.
    void warning_andSilence_countedInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("warn"); // seconds
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("stopAfter"); // minutes
        QTest::addColumn<QString>("silenced");
        QTest::addRow("en 1") << "en_GB" << 60 << "1 minute left" << 1 << "Silenced after 1 minute";
        QTest::addRow("en 30 s") << "en_GB" << 30 << "30 seconds left" << 2 << "Silenced after 2 minutes";
        QTest::addRow("de 10") << "de" << 600 << "Noch 10 Minuten" << 1 << "Nach 1 Minute verstummt";
        QTest::addRow("fr 1") << "fr" << 60 << "1 minute restante" << 3 << "Coupée après 3 minutes";
        QTest::addRow("pt_BR 1 s") << "pt_BR" << 1 << "Falta 1 segundo" << 1 << "Silenciado após 1 minuto";
        // In Russian 21 takes the form of 1, while 11 in the next row takes the form of 5, so
        // looking at the last digit alone is not enough.
        QTest::addRow("ru 21") << "ru" << 1260 << "Осталась 21 минута" << 3 << "Затих через 3 минуты";
        QTest::addRow("ru 5") << "ru" << 300 << "Осталось 5 минут" << 11 << "Затих через 11 минут";
        QTest::addRow("uk 2") << "uk" << 120 << "Залишилось 2 хвилини" << 1 << "Затих через 1 хвилину";
        // Polish splits the same way: 22 takes the form of 2, but 12 does not.
        QTest::addRow("pl 22") << "pl" << 1320 << "Zostały 22 minuty" << 12 << "Wyciszony po 12 minutach";
        QTest::addRow("pl 12 s") << "pl" << 12 << "Zostało 12 sekund" << 1 << "Wyciszony po 1 minucie";
        QTest::addRow("ja 5") << "ja" << 300 << "残り 5 分" << 5 << "5 分後に消音しました";
        QTest::addRow("zh_CN 2") << "zh_CN" << 120 << "还剩 2 分钟" << 2 << "2 分钟后已静音";
    }
    void warning_andSilence_countedInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, warn);
        QFETCH(QString, warning);
        QFETCH(int, stopAfter);
        QFETCH(QString, silenced);
        useLanguage(language);
        clock.reset();
        TestSettings files;
        AlarmSettings alarm;
        alarm.StopAfter = stopAfter;
        QVERIFY(files.write({}, TestSettings::defaultSounds(), &alarm));
        Ticker ticker(clock);
        FakeCountdownServices services;
        // Declared last and therefore destroyed first, before the ticker, settings and services it
        // was given.
        Countdown countdown(ticker, clock, files.settings);
        countdown.setServices(&services);
        // One minute longer than the warning, so that its moment comes after exactly 60 seconds in
        // every row.
        QVERIFY(countdown.start(warn + 60, QString(), {false, false, warn}));
        clock.advance(60000);
        QCOMPARE(services.warnings.size(), 1);
        QCOMPARE(services.warnings[0].text, warning);
        // One jump over the rest of the countdown and the sounding time. For "ru 21" that is
        // 1260000 ms left plus 3 * 60000 ms.
        clock.advance(countdown.msLeft() + qint64(stopAfter) * 60000);
        QCOMPARE(countdown.alarm().note, silenced);
    }
};

QTEST_GUILESS_MAIN(TestAlarmWords)
#include "TestAlarmWords.moc"
