/*
 * Checks a countdown from its start through pausing, expiry, repeat and power-off to being taken
 * up again by a new program run. Before each test init() builds a new settings file, ticker and
 * countdown, and cleanup() takes the countdown and then its ticker down again. Moving the fake
 * clock wakes the ticker, the ticker moves the countdown, and the result is read from the
 * countdown, from the counters its signals raise and from what the fake services recorded. Many
 * expected numbers follow from one rule: a start runs its first tick inside the call, so 15
 * seconds show 14 at once, 0 after 14 more ticks, and expire on the 15th.
 */
#include "common/AppError.h"
#include "countdown/Countdown.h"
#include "countdown/Ticker.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeCountdownServices.h"
#include "fakes/Paths.h"
#include "fakes/Settings.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The countdown without a window: its time driven by the fake clock alone, its sounds and power-off
// recorded by fake services, its settings read from a file of the test's own. What it shows is read
// from its read side and its signals, as every client reads it.
class TestCountdown : public QObject
{
    Q_OBJECT

    FakeClock clock;
    // Declared in the order they depend on each other: members are destroyed in reverse, so the
    // countdown goes before the services, settings and ticker it was given.
    std::unique_ptr<Ticker> ticker;
    std::unique_ptr<TestSettings> files;
    // The tests' own copy of the task list. Changing it has no effect on the countdown until
    // writeSettings() or SaveINI() hands it over.
    TQuickTaskList tasks;
    FakeCountdownServices services;
    std::unique_ptr<Countdown> c;
    // The countdown's moments as a window sees them.
    QList<int> started;   // the seconds of each start
    int singleAlarms = 0; // the window's focus goes to the display
    int clockTicks = 0;   // ticks of the clock itself, while no countdown runs
    int cleared = 0;

    // Builds a countdown on the present ticker, clock and settings, and wires it to the counters.
    // Used by init() and again by leftBehind(), so the counters run on across a simulated restart
    // unless a test resets them.
    void create()
    {
        c = std::make_unique<Countdown>(*ticker, clock, files->settings);
        // The countdown gets the address of the member, so a later assignment to services replaces
        // its records while the pointer stays good.
        c->setServices(&services);
        connect(c.get(), &Countdown::started, this, [this](int seconds) { started << seconds; });
        connect(c.get(), &Countdown::singleAlarm, this, [this] { ++singleAlarms; });
        // Adds 1 for a scheduled tick and 0 for any other, so clock ticks raised for another
        // reason do not disturb the counts.
        connect(c.get(), &Countdown::clockTick, this, [this](bool scheduled) { clockTicks += scheduled; });
        connect(c.get(), &Countdown::cleared, this, [this] { ++cleared; });
    }
    // The settings file holds these tasks and sounds from now on.
    void writeSettings(const SoundSettings& sounds = TestSettings::defaultSounds())
    {
        // Writes the present task list together with the given sounds. The countdown sees this as
        // a file read anew, which tells it nothing of where a task moved; tests that need the task
        // followed call SaveINI() instead.
        QVERIFY(files->write(tasks, sounds));
    }
    // A second passes, and its tick with it.
    void tick(int count = 1)
    {
        // Goes one second at a time, so the ticker gets its turn at each second. For a stretch
        // without ticks the tests use clock.sleep().
        for (int i = 0; i < count; ++i)
            clock.advance(1000);
    }
    // The full path of a file as the test settings place it, for comparing with the paths the
    // services were asked to play.
    QString app(const QString& name) const { return files->file(name); }
    // The dialog's words for the alarm that shows.
    QString alarmCaption() const { return c->alarm().caption; }
    QString alarmNote() const { return c->alarm().note; }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // what another one left.
    void init()
    {
        // The clock goes back to its fixed start, 16 December 2026, 13:14:15. The times of day
        // expected below are counted from there: a 10 minute preset is due at 13:24:15, and
        // 13:20:00 is 345 seconds away.
        clock.reset();
        files = std::make_unique<TestSettings>();
        // Two opposite tasks: Nap has a length, a background sound, a popup and an alarm that
        // sounds once; Tea has no length, no sounds of its own, no popup and an alarm that loops.
        // The files named for Nap do not exist, so its sounds fall back to back.wav and alarm.wav.
        tasks = {
            {QStringLiteral("Nap"), 600, QStringLiteral("gong.mp3"), QStringLiteral("rain.ogg"), false, true, true},
            {QStringLiteral("Tea"), 0, QString(), QString(), true, false, false}};
        writeSettings();
        // A fresh object also drops a duringPlay hook that an earlier test set, which may refer to
        // that test's local variables.
        services = FakeCountdownServices();
        ticker = std::make_unique<Ticker>(clock);
        started.clear();
        singleAlarms = clockTicks = cleared = 0;
        // Comes last, so that the countdown finds the settings written and the counters at zero.
        create();
    }
    void cleanup()
    {
        // The countdown was built on the ticker and has to go first. The settings stay until the
        // next init() replaces them, when no countdown is left to use them.
        c.reset();
        ticker.reset();
    }

    void creation_idle_ticksForTheClock()
    {
        QCOMPARE(c->state(), CountdownState::Idle);
        // firstTickPending() stands for the colour of the display: navy while true, red while
        // false.
        QVERIFY(c->firstTickPending()); // navy
        QCOMPARE(c->secondsLeft(), 0);
        QCOMPARE(c->runningPreset(), -1);
        QVERIFY(services.plays.isEmpty());
        tick(3);
        // Without a countdown the ticks still come and are passed on as ticks of the clock.
        QCOMPARE(clockTicks, 3);
    }

    void preset15_showsFourteenAtOnce_expiresOnFifteenthTick()
    {
        c->choosePreset(0);
        // The signal carries the full length, although the display already stands one second
        // lower.
        QCOMPARE(started, QList<int>{15});
        QCOMPARE(c->secondsLeft(), 14);
        QCOMPARE(c->state(), CountdownState::Counting);
        QVERIFY(!c->firstTickPending()); // red
        QCOMPARE(c->runningPreset(), 0);
        QCOMPARE(services.plays.size(), 1);
        QCOMPARE(services.plays[0].file, app(QStringLiteral("start.wav")));
        QVERIFY(!services.plays[0].loop);
        QVERIFY(!services.plays[0].alarm);
        QVERIFY(!services.plays[0].background);

        QList<int> shown;
        // The tick that ends the countdown is left out here: these 14 show 13 down to 0, and 0
        // still counts as running.
        for (int i = 0; i < 14; ++i) {
            tick();
            shown << c->secondsLeft();
        }
        QCOMPARE(shown.first(), 13);
        QCOMPARE(shown.last(), 0);
        // A set drops duplicates, so equal sizes prove that no second was shown twice.
        QCOMPARE(shown.size(), QSet<int>(shown.begin(), shown.end()).size());
        QCOMPARE(services.plays.size(), 1);
        QCOMPARE(c->state(), CountdownState::Counting);

        tick(); // the 15th: expiry with a single alarm
        QCOMPARE(services.plays.size(), 2);
        const auto& alarm = services.plays[1];
        QCOMPARE(alarm.file, app(QStringLiteral("alarm.wav")));
        QVERIFY(alarm.alarm);
        QVERIFY(alarm.loop);
        QVERIFY(alarm.waits);
        QVERIFY(c->alarmShowing());
        QVERIFY(alarmCaption().isEmpty());
        // An alarm that comes on time is due at the very moment of the tick that raised it.
        QCOMPARE(c->alarm().due, clock.wall);
        QCOMPARE(c->runningPreset(), -1);
        QCOMPARE(singleAlarms, 1);
        QCOMPARE(c->state(), CountdownState::Idle);
        QVERIFY(c->firstTickPending()); // navy

        // Ticks of a running countdown are not clock ticks; the difference shows that the clock
        // takes over again with the first tick after expiry.
        const int before = clockTicks;
        tick(); // the clock again
        QCOMPARE(clockTicks, before + 1);
    }

    // Rows are a preset's position and its length in seconds, up to position 9, the last that
    // startPreset() accepts.
    void presets_startWithTheirLength_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("seconds");
        QTest::addRow("15 Sec") << 0 << 15;
        QTest::addRow("30 Sec") << 1 << 30;
        QTest::addRow("01 Min") << 2 << 60;
        QTest::addRow("05 Min") << 3 << 300;
        QTest::addRow("90 Min") << 9 << 5400;
    }
    void presets_startWithTheirLength()
    {
        QFETCH(int, index);
        QFETCH(int, seconds);
        c->choosePreset(index);
        QCOMPARE(started, QList<int>{seconds});
        QCOMPARE(c->length(), seconds);
        QCOMPARE(c->secondsLeft(), seconds - 1);
        QCOMPARE(c->running(), CountdownKind::Preset);
        QCOMPARE(c->runningPreset(), index);
    }

    void quickTask_longerThanADay_runsItsFullLength()
    {
        // More than the 86400 seconds of a day, so a length kept as a time of day would wrap round
        // to 3600.
        tasks[0].Time = 90000; // 25 hours
        writeSettings();
        c->chooseTask(0);
        QCOMPARE(started, QList<int>{90000});
        QCOMPARE(c->secondsLeft(), 89999);
    }

    void quickTask_startsWithItsSoundsAndFlags()
    {
        c->chooseTask(0);
        QCOMPARE(c->running(), CountdownKind::Task);
        QCOMPARE(c->runningTask(), 0);
        QCOMPARE(services.plays.size(), 1);
        QCOMPARE(services.plays[0].file, app(QStringLiteral("back.wav"))); // rain.ogg does not exist
        // The task's background sound takes the place of the opening sound: one play, looping, and
        // no start.wav beside it.
        QVERIFY(services.plays[0].loop);
        QVERIFY(services.plays[0].background);

        // 600 ticks for 600 seconds: the first second was taken off the display by the start, yet
        // the last tick is still the 600th.
        tick(600);
        QCOMPARE(services.plays.size(), 2);
        QCOMPARE(services.plays[1].file, app(QStringLiteral("alarm.wav")));
        QVERIFY(!services.plays[1].loop);
        QVERIFY(services.plays[1].waits);
        QCOMPARE(alarmCaption(), QStringLiteral("Nap"));
        // a single alarm of a task forgets the task
        QCOMPARE(c->runningTask(), -1);
        QCOMPARE(c->running(), CountdownKind::None);
        QCOMPARE(singleAlarms, 1);
    }

    // The first tick runs inside chooseTask(), so a task of length 0 has expired and sounded its
    // alarm before the call returns, without a single advance of the clock.
    void quickTaskOfTimeZero_expiresInsideTheChoice()
    {
        c->chooseTask(1);
        QCOMPARE(services.plays.size(), 1); // no opening sound: the first tick finds zero
        QVERIFY(services.plays[0].alarm);
        QVERIFY(services.plays[0].loop);
        QVERIFY(!services.plays[0].waits); // no popup: nothing waits to be acknowledged
        QVERIFY(!c->alarmShowing());
        QCOMPARE(c->state(), CountdownState::Idle);
        QVERIFY(clock.nextWakeUp() >= 0); // the clock ticks on
    }

    // A position past the end raises an AppError, while -1 stands for no selection and is passed
    // over in silence. Neither may leave a countdown or a sound behind.
    void quickTaskBeyondList_isARangeError_andStartsNothing()
    {
        try {
            c->chooseTask(5);
            QFAIL("no error raised");
        } catch (const AppError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Range check error"));
        }
        QCOMPARE(c->state(), CountdownState::Idle);
        QVERIFY(services.plays.isEmpty());
        c->chooseTask(-1); // no row: nothing at all
        QVERIFY(services.plays.isEmpty());
    }

    // The countdown goes on to its end after its task is gone, but has no sounds, caption or popup
    // to end with. The end is still announced as a single alarm, so the window gets its focus
    // back.
    void settingsReadAgain_taskCountdownLosesItsTask_noSounds_butItsEndStillFocuses()
    {
        c->chooseTask(0);
        tasks.clear();
        writeSettings(); // the file read again, without the task: nothing tells where it went
        // Forgets the background sound of the start, so that the list shows just what the expiry
        // plays.
        services.plays.clear();
        tick(600);
        QVERIFY(services.plays.isEmpty());
        QVERIFY(!c->alarmShowing());
        QCOMPARE(c->runningTask(), -1);
        QCOMPARE(c->state(), CountdownState::Idle);
        QCOMPARE(singleAlarms, 1);
    }

    // At expiry the restart comes first and the alarm second. In the other order the restart's
    // opening sound would take over from the alarm.
    void repeat_restartsPreset_openingSoundBeforeAlarm()
    {
        c->setRepeat(true);
        c->choosePreset(1);
        tick(30);
        QCOMPARE(services.plays.size(), 3);
        QCOMPARE(services.plays[1].file, app(QStringLiteral("start.wav")));
        QCOMPARE(services.plays[2].file, app(QStringLiteral("alarm.wav")));
        QCOMPARE(started, (QList<int>{30, 30}));
        // The restart runs its own first tick inside the expiry, so the display goes from 0
        // straight to 29 and never stops at 30.
        QCOMPARE(c->secondsLeft(), 29);
        QCOMPARE(c->runningPreset(), 1);
        QVERIFY(!c->firstTickPending()); // red
        // The focus signal is for an end that nothing follows; with a restart it stays away.
        QCOMPARE(singleAlarms, 0);
    }

    void repeat_restartsTheTaskThatRan()
    {
        c->setRepeat(true);
        c->chooseTask(0);
        tick(600);
        QCOMPARE(c->secondsLeft(), 599);
        QCOMPARE(alarmCaption(), QStringLiteral("Nap"));
        QCOMPARE(c->runningTask(), 0);
        // A second full round, since the task has to survive its own restart and not just the
        // first expiry. The first dialog is left open on purpose.
        tick(600);
        QCOMPARE(c->secondsLeft(), 599);
        QCOMPARE(c->runningTask(), 0);
        // the task's own alarm again, behind the dialog of the first
        QCOMPARE(services.plays.last().file, app(QStringLiteral("alarm.wav")));
        QVERIFY(!services.plays.last().loop);
        QCOMPARE(alarmCaption(), QStringLiteral("Nap"));
    }

    // With repeat on, a task of zero or negative length would expire inside its own restart and so
    // start again without end. It must end after one alarm.
    void taskWithoutLength_soundsItsAlarmOnce_evenWithRepeat_data()
    {
        QTest::addColumn<int>("time");
        QTest::addRow("zero") << 0;
        QTest::addRow("negative") << -5;
    }
    void taskWithoutLength_soundsItsAlarmOnce_evenWithRepeat()
    {
        QFETCH(int, time);
        tasks[1].Time = time;
        // Tea has no popup by default; with one, its alarm leaves a caption to compare.
        tasks[1].Popup = true;
        writeSettings();
        c->setRepeat(true);
        c->chooseTask(1);
        QCOMPARE(services.plays.size(), 1);
        QCOMPARE(alarmCaption(), QStringLiteral("Tea"));
        QCOMPARE(c->state(), CountdownState::Idle);
        tick(5);
        QCOMPARE(services.plays.size(), 1); // nothing restarts, nothing sounds again
        QCOMPARE(c->runningTask(), -1);
        QCOMPARE(clockTicks, 5);
    }

    void repeat_trackBarCountdown_alarmsOnce_clockStaysRed()
    {
        c->setRepeat(true);
        // The slider counts in minutes: 2 gives 120 seconds, shown as 119.
        c->setLengthFromSlider(2);
        QCOMPARE(c->secondsLeft(), 119);
        QCOMPARE(c->running(), CountdownKind::Track);
        // Repeat takes up presets, tasks and commands, not a length from the track bar. What
        // repeat still does here is keep the display red and hold back the focus signal.
        tick(120);
        QCOMPARE(services.plays.last().file, app(QStringLiteral("alarm.wav")));
        QCOMPARE(c->state(), CountdownState::Idle);
        QVERIFY(!c->firstTickPending());
        tick();
        QCOMPARE(clockTicks, 1);
        QVERIFY(!c->firstTickPending()); // the clock in red
        QCOMPARE(singleAlarms, 0);
    }

    void presetWhoseThumbAKeyMoved_countsOnAsTheTrackBars_repeatRestartsNothing()
    {
        c->setRepeat(true);
        c->choosePreset(0);
        // Moving the slider's thumb off the preset leaves the seconds untouched but turns the
        // countdown into one of the track bar. The kind decides at expiry, so repeat no longer
        // restarts it.
        c->releasePreset();
        QCOMPARE(c->runningPreset(), -1);
        QCOMPARE(c->running(), CountdownKind::Track);
        QCOMPARE(c->record()->kind, CountdownRecord::Kind::Track); // a record a restart can take up
        QCOMPARE(c->secondsLeft(), 14);
        tick(15);
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->state(), CountdownState::Idle);
        // One start, although repeat was on at the end.
        QCOMPARE(started, QList<int>{15});
    }

    void repeat_alarmShowing_restartedCountdownRunsBehindIt_andSoundsItsAlarmAgain()
    {
        c->setRepeat(true);
        c->choosePreset(0);
        tick(15);
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->state(), CountdownState::Counting);
        QCOMPARE(c->secondsLeft(), 14);
        // The restart began at 14; five ticks bring it to 9 without touching the alarm that shows.
        tick(5); // the dialog is still open
        QCOMPARE(c->secondsLeft(), 9);
        tick(10); // a second expiry behind the same dialog: its restart's sound took over, the alarm comes back
        // Five plays in order: start, then start and alarm at the first expiry, then start and
        // alarm at the second.
        QCOMPARE(services.plays.size(), 5);
        QCOMPARE(services.plays[3].file, app(QStringLiteral("start.wav")));
        QVERIFY(services.plays[4].waits);
        QCOMPARE(services.acknowledged, 0);
        // Acknowledging ends the dialog and its sound. The countdown that was restarted behind it
        // keeps its state and its seconds.
        c->acknowledgeAlarm();
        QCOMPARE(services.acknowledged, 1);
        QVERIFY(!c->alarmShowing());
        QCOMPARE(c->state(), CountdownState::Counting);
        QCOMPARE(c->secondsLeft(), 14);
        c->acknowledgeAlarm(); // nothing shows: nothing happens
        QCOMPARE(services.acknowledged, 1);
    }

    // Power-off wins over repeat: one request, no restart and no alarm. The display stays red
    // because the answer to the request is still open, and a further tick must not ask again.
    void shutdownAndRepeat_requestPowerOffOnly_displayStaysRed()
    {
        c->setShutdown(true);
        c->setRepeat(true);
        c->choosePreset(0);
        tick(15);
        QCOMPARE(services.shutdowns, 1);
        QCOMPARE(services.plays.size(), 1); // the opening sound only
        QVERIFY(!c->firstTickPending());
        QCOMPARE(c->state(), CountdownState::Idle);
        tick();
        QVERIFY(!c->firstTickPending());
        QCOMPARE(services.shutdowns, 1);
    }

    // Zero on the track bar ends the countdown more gently than clear(): the sound is not stopped
    // and cleared is not signalled.
    void trackBarReleasedAtZero_endsCountdown_soundPlaysOn()
    {
        c->choosePreset(3);
        c->setLengthFromSlider(0);
        QCOMPARE(c->state(), CountdownState::Idle);
        QCOMPARE(services.stopCount, 0);
        QVERIFY(c->firstTickPending()); // navy
        QCOMPARE(cleared, 0);
    }

    void clear_stopsSounds_andResetsEverything()
    {
        // Two starts in a row, so there is both a task and a preset to forget. Neither start
        // counts as a stop, which is why stopCount is exactly 1 afterwards.
        c->chooseTask(0);
        c->choosePreset(2);
        c->clear();
        QCOMPARE(services.stopCount, 1);
        QCOMPARE(cleared, 1);
        QCOMPARE(c->state(), CountdownState::Idle);
        QCOMPARE(c->runningTask(), -1);
        QCOMPARE(c->runningPreset(), -1);
        QCOMPARE(c->running(), CountdownKind::None);
        QVERIFY(c->firstTickPending());
        // Nothing is left to take up after a restart of the program.
        QVERIFY(!c->record());
    }

    void playBackSetting_startsBackgroundLoop()
    {
        SoundSettings sounds = TestSettings::defaultSounds();
        sounds.SoundPlayBG = true;
        // This file does not exist. The fallback back.wav is looked for in the folder of the
        // configured file, not in the program's own.
        sounds.SoundBack = fullPath(QStringLiteral("/music/rain.ogg"));
        writeSettings(sounds);
        c->choosePreset(2);
        QCOMPARE(services.plays[0].file, fullPath(QStringLiteral("/music/back.wav")));
        QVERIFY(services.plays[0].loop);
        QVERIFY(services.plays[0].background);
    }

    void commandStart_carriesTitle_repeatRestartsSameLength()
    {
        // A command's length runs from 1 to kMaxCommandSeconds. Outside that range start() returns
        // false and leaves the countdown as it was.
        QVERIFY(!c->start(0));
        QVERIFY(!c->start(Countdown::kMaxCommandSeconds + 1));
        QCOMPARE(c->state(), CountdownState::Idle);
        QVERIFY(services.plays.isEmpty());

        c->setRepeat(true);
        QVERIFY(c->start(90, QStringLiteral("Tea")));
        QCOMPARE(c->runningPreset(), -1);
        QCOMPARE(c->running(), CountdownKind::Command);
        QCOMPARE(c->secondsLeft(), 89);
        QCOMPARE(c->state(), CountdownState::Counting);
        QCOMPARE(c->length(), 90);
        QCOMPARE(c->title(), QStringLiteral("Tea"));
        // Ninety seconds from now, though 89 are shown: the end is reckoned from the length, not
        // from the display.
        QCOMPARE(c->endTime(), clock.wall.addSecs(90));
        tick(90);
        QCOMPARE(services.plays.size(), 3); // start, restart's start, alarm
        QVERIFY(services.plays.last().waits);
        QCOMPARE(alarmCaption(), QStringLiteral("Tea"));
        QCOMPARE(c->secondsLeft(), 89);
        QCOMPARE(c->title(), QStringLiteral("Tea"));

        c->acknowledgeAlarm();
        c->setRepeat(false);
        tick(90);
        // The alarm keeps its own caption. The countdown's title is already empty again at this
        // point, so a dialog must read the alarm.
        QCOMPARE(alarmCaption(), QStringLiteral("Tea"));
        QCOMPARE(c->state(), CountdownState::Idle);
        QCOMPARE(c->length(), 0);
        QVERIFY(c->title().isEmpty());
    }

    // The command forms check their position and return false, also where chooseTask() would raise
    // an error or pass over -1. Once accepted, they behave like a choice in the window, and a
    // later start replaces the running one.
    void commandStarts_presetAndTask_likeTheUsersChoice()
    {
        QVERIFY(!c->startPreset(10));
        QVERIFY(!c->startTask(2));
        QVERIFY(!c->startTask(-1));
        QVERIFY(c->startPreset(3));
        QCOMPARE(c->runningPreset(), 3);
        QCOMPARE(c->secondsLeft(), 299);
        QVERIFY(c->startTask(0));
        QCOMPARE(c->runningTask(), 0);
        QCOMPARE(c->title(), QStringLiteral("Nap"));
        QCOMPARE(c->length(), 600);
        QCOMPARE(services.plays.last().file, app(QStringLiteral("back.wav")));
    }

    void pause_holdsTheSecond_resumeGoesOnFromIt()
    {
        c->choosePreset(0);
        tick(4);
        QCOMPARE(c->secondsLeft(), 10);
        QCOMPARE(c->pause(), Refusal::None);
        QCOMPARE(c->pause(), Refusal::NothingCounting);
        QCOMPARE(c->state(), CountdownState::Paused);
        QCOMPARE(services.pauses, QList<bool>{true});
        // While held there is no end to name, because it moves with each second of the pause.
        QVERIFY(c->endTime().isNull());
        tick(100); // never counts, never expires
        QCOMPARE(c->secondsLeft(), 10);
        QCOMPARE(c->state(), CountdownState::Paused);
        QCOMPARE(services.plays.size(), 1);

        // Time that passes during the hold must not be charged to the countdown on resuming.
        clock.advance(3600 * 1000); // a long hold
        const QDateTime resumed = clock.wall;
        QCOMPARE(c->togglePause(), Refusal::None);
        QCOMPARE(clock.nextWakeUp(), clock.steady + 1000); // the next second is a whole second away
        QCOMPARE(c->state(), CountdownState::Counting);
        QCOMPARE(services.pauses, (QList<bool>{true, false}));
        // Eleven seconds remain while 10 are shown: 15 less the 4 that were counted.
        QCOMPARE(c->endTime(), resumed.addSecs(11));
        tick();
        QCOMPARE(c->secondsLeft(), 9);
    }

    void pausedCountdown_endsByClearStartOrRemoval()
    {
        c->choosePreset(3);
        QCOMPARE(c->pause(), Refusal::None);
        c->clear();
        QCOMPARE(c->state(), CountdownState::Idle);

        c->choosePreset(3);
        QCOMPARE(c->pause(), Refusal::None);
        c->choosePreset(4);
        QCOMPARE(c->state(), CountdownState::Counting);
        // Replacing a held countdown has to release the paused sound as well, or the new one would
        // start silent.
        QCOMPARE(services.pauses.last(), false);
        tick();
        QCOMPARE(c->secondsLeft(), 598);

        c->chooseTask(0);
        QCOMPARE(c->pause(), Refusal::None);
        // The options dialog's OK removes its task.
        files->settings.SaveINI(tasks, {1}, files->settings.sounds(), files->settings.defaults());
        QCOMPARE(c->state(), CountdownState::Idle);
        // One from clear() and one from the removal, which ends the countdown the same way. The
        // start in between adds none.
        QCOMPARE(cleared, 2);
    }

    void propertySignals_eachOnceForItsOwnChange()
    {
        QSignalSpy state(c.get(), &Countdown::stateChanged);
        QSignalSpy seconds(c.get(), &Countdown::secondsLeftChanged);
        QSignalSpy length(c.get(), &Countdown::lengthChanged);
        QSignalSpy title(c.get(), &Countdown::titleChanged);
        QSignalSpy record(c.get(), &Countdown::recordChanged);
        QSignalSpy repeat(c.get(), &Countdown::repeatChanged);
        QVERIFY(c->start(60, QStringLiteral("Eggs")));
        QCOMPARE(state.size(), 1);
        // The display goes to 59 in one step; an extra signal for 60 would make this 2.
        QCOMPARE(seconds.size(), 1);
        QCOMPARE(length.size(), 1);
        QCOMPARE(title.size(), 1);
        QCOMPARE(record.size(), 1);
        tick(5); // mere seconds
        QCOMPARE(seconds.size(), 6);
        QCOMPARE(state.size(), 1);
        QCOMPARE(length.size(), 1);
        // Passing seconds leave the record as it is, so whoever stores it on this signal has
        // nothing to write with each tick.
        QCOMPARE(record.size(), 1);
        c->setRepeat(true);
        QCOMPARE(repeat.size(), 1);
        // The options are part of the record, so ticking a box during a countdown changes it too.
        QCOMPARE(record.size(), 2);
        c->setRepeat(true);
        QCOMPARE(repeat.size(), 1);
    }

    // Notes state and alarm together whenever either is signalled, to catch a client seeing a
    // half-made change.
    void stateAndAlarm_announcedAfterEachCommand_inOrder()
    {
        using Shown = std::pair<CountdownState, bool>;
        QList<Shown> shown;
        const auto note = [&] {
            const Shown now{c->state(), c->alarmShowing()};
            // One step can raise both signals; the second then finds the same pair and is not
            // noted again.
            if (shown.isEmpty() || shown.last() != now)
                shown << now;
        };
        connect(c.get(), &Countdown::stateChanged, this, note);
        connect(c.get(), &Countdown::alarmShowingChanged, this, note);
        services.duringPlay = [&](const FakeCountdownServices::Play& play) {
            if (play.waits)
                QVERIFY(c->alarmShowing()); // it shows before it sounds
        };
        c->choosePreset(0);
        QCOMPARE(c->pause(), Refusal::None);
        QCOMPARE(c->resume(), Refusal::None);
        tick(15);
        c->acknowledgeAlarm();
        // Expiry appears as the single pair idle with alarm. Had one signal gone out before both
        // values were set, a mixed pair such as counting with alarm would stand in between.
        QCOMPARE(shown, (QList<Shown>{{CountdownState::Counting, false},
                                      {CountdownState::Paused, false},
                                      {CountdownState::Counting, false},
                                      {CountdownState::Idle, true},
                                      {CountdownState::Idle, false}}));
    }

    // An alarm and a countdown are independent of each other: the start does not close the dialog,
    // and pausing, resuming and acknowledging each touch their own side.
    void startWhileAlarmShows_countsWithItsSound_andSurvivesItsAcknowledgement()
    {
        c->choosePreset(0);
        tick(15);
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->state(), CountdownState::Idle);
        QVERIFY(c->startTask(0)); // from the tray, say, while the dialog is open
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->state(), CountdownState::Counting);
        QCOMPARE(services.plays.last().file, app(QStringLiteral("back.wav"))); // its sound takes over
        QVERIFY(!services.plays.last().alarm);
        QCOMPARE(c->title(), QStringLiteral("Nap"));
        QVERIFY(c->endTime().isValid());
        QCOMPARE(c->pause(), Refusal::None);
        QCOMPARE(c->resume(), Refusal::None);
        c->acknowledgeAlarm();
        QVERIFY(!c->alarmShowing());
        QCOMPARE(c->runningTask(), 0);
        QVERIFY(!c->firstTickPending());
        // No time has passed since the task began, so its full 600 ticks are still to come.
        tick(600);
        QCOMPARE(alarmCaption(), QStringLiteral("Nap")); // the task's own alarm
        QVERIFY(!services.plays.last().loop);
    }

    // Each refusal has its own sentence for the dialog; a result without a known reason gets the
    // bare statement.
    void refusedPowerOff_soundsTheAlarmWithItsReason_acceptedStaysQuiet_data()
    {
        QTest::addColumn<PowerOffResult>("result");
        QTest::addColumn<QString>("note");
        QTest::addRow("accepted") << PowerOffResult::Accepted << QString();
        QTest::addRow("not permitted") << PowerOffResult::NotPermitted
                                       << "The power-off was refused: this user may not power off the machine.";
        QTest::addRow("inhibited") << PowerOffResult::Inhibited
                                   << "The power-off was refused: another program is blocking it.";
        QTest::addRow("no service") << PowerOffResult::NoService
                                    << "The power-off was refused: no power management service is running.";
        QTest::addRow("no answer") << PowerOffResult::NoAnswer
                                   << "The power-off was refused: the power management service did not answer.";
        QTest::addRow("other") << PowerOffResult::Failed << "The power-off was refused.";
    }
    void refusedPowerOff_soundsTheAlarmWithItsReason_acceptedStaysQuiet()
    {
        QFETCH(PowerOffResult, result);
        QFETCH(QString, note);
        c->setShutdown(true);
        c->chooseTask(0);
        tick(600);
        QCOMPARE(services.shutdowns, 1);
        QCOMPARE(services.plays.size(), 1); // nothing yet: the answer comes later
        QVERIFY(!c->firstTickPending());
        // The fake service answers when told to, which allows a look at the state between request
        // and answer.
        services.answerShutdown(result);
        if (result == PowerOffResult::Accepted) {
            QCOMPARE(services.plays.size(), 1);
            QVERIFY(!c->alarmShowing());
            return;
        }
        // The alarm held back at expiry is made up for now, with the caption of the task that ran.
        // After that the countdown is forgotten and the display returns to navy.
        QCOMPARE(services.plays.size(), 2);
        const auto& alarm = services.plays.last();
        QCOMPARE(alarm.file, app(QStringLiteral("alarm.wav"))); // the task's, fallen back
        QVERIFY(alarm.waits); // shown even for a task without a popup: the user must learn of it
        QCOMPARE(alarmCaption(), QStringLiteral("Nap"));
        QCOMPARE(alarmNote(), note);
        QVERIFY(c->firstTickPending());
        QCOMPARE(c->runningTask(), -1);
        QCOMPARE(c->state(), CountdownState::Idle);
    }

    // Four ways for a countdown to end. None may hand its options on to the next one.
    void commandOptions_belongToTheirCountdown_andEndWithIt_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addRow("clear") << "clear";
        QTest::addRow("plain start") << "start";
        QTest::addRow("preset chosen") << "preset";
        QTest::addRow("track bar at 0") << "track";
    }
    void commandOptions_belongToTheirCountdown_andEndWithIt()
    {
        QFETCH(QString, ending);
        // The options are repeat first, power-off second.
        QVERIFY(c->start(3600, QString(), {true, true}));
        QVERIFY(c->shutdown()); // what the boxes show
        QVERIFY(c->repeat());
        // The plain start needs no branch: the start after this chain is itself what ends the
        // first countdown.
        if (ending == QLatin1String("clear"))
            c->clear();
        else if (ending == QLatin1String("preset"))
            c->choosePreset(0);
        else if (ending == QLatin1String("track"))
            c->setLengthFromSlider(0);
        QVERIFY(c->start(3));
        QCOMPARE(c->options(), CountdownOptions());
        QVERIFY(!c->shutdown());
        QVERIFY(!c->repeat());
        tick(3);
        QCOMPARE(services.shutdowns, 0);
        QVERIFY(services.plays.last().waits); // a plain alarm
        QCOMPARE(c->state(), CountdownState::Idle);
    }

    // Options come from the user's boxes and from the command, and a running countdown has both
    // together. When it ends, the command's part goes and the user's part stays.
    void options_userBoxesAddToACommand_changesDuringItStayTheUsers()
    {
        c->setRepeat(true);
        QVERIFY(c->start(5, QStringLiteral("Tea"), {false, true}));
        // Repeat comes from the user, power-off from the command.
        QCOMPARE(c->options(), (CountdownOptions{true, true}));
        c->setShutdown(false); // the user changes their mind while it runs
        tick(5);
        QCOMPARE(services.shutdowns, 0);
        QCOMPARE(c->secondsLeft(), 4); // repeated, with the options it kept
        QCOMPARE(c->options(), (CountdownOptions{true, false}));
        c->clear();
        // The power-off does not come back: it was never the user's, and they had switched it off.
        QCOMPARE(c->options(), (CountdownOptions{true, false})); // what the user ticked
    }

    // The power-off belongs to the countdown that asked for it. It is gone from the options with
    // the expiry, before the answer arrives, so the next end sounds a normal alarm.
    void shutdownCountdown_afterItsExpiry_theNextOneDoesNotPowerOff()
    {
        QVERIFY(c->start(2, QString(), {false, true}));
        tick(2);
        QCOMPARE(services.shutdowns, 1);
        QVERIFY(!c->shutdown());
        services.answerShutdown(PowerOffResult::NotPermitted);
        QVERIFY(c->start(3));
        tick(3);
        QCOMPARE(services.shutdowns, 1);
    }

    // An answer can arrive when its countdown is long gone. It must then raise no alarm, since
    // that would interrupt or contradict what the user did meanwhile.
    void powerOffAnswer_afterClearOrNewStart_soundsNothing_data()
    {
        QTest::addColumn<bool>("newStart");
        QTest::addRow("cleared") << false;
        QTest::addRow("replaced") << true;
    }
    void powerOffAnswer_afterClearOrNewStart_soundsNothing()
    {
        QFETCH(bool, newStart);
        c->setShutdown(true);
        c->choosePreset(0);
        tick(15);
        QCOMPARE(services.shutdowns, 1);
        c->setShutdown(false);
        if (newStart)
            QVERIFY(c->start(60));
        else
            c->clear();
        // Counted after the new start, whose own opening sound would otherwise look like an alarm.
        const qsizetype plays = services.plays.size();
        services.answerShutdown(PowerOffResult::NotPermitted);
        QCOMPARE(services.plays.size(), plays);
        QVERIFY(!c->alarmShowing());
        QCOMPARE(c->state(), newStart ? CountdownState::Counting : CountdownState::Idle);
    }

    // Each refusal names what is missing: something counting for a pause, something paused for a
    // resume. A toggle with neither answers like a pause.
    void commandsThatChangeNothing_sayWhy()
    {
        QCOMPARE(c->pause(), Refusal::NothingCounting);
        QCOMPARE(c->resume(), Refusal::NothingPaused);
        QCOMPARE(c->togglePause(), Refusal::NothingCounting);
        c->choosePreset(0);
        QCOMPARE(c->resume(), Refusal::NothingPaused);
        // An alarm that shows is not a countdown: pausing it is refused, and the refusal must not
        // close it.
        tick(15); // the alarm shows, nothing counts
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->pause(), Refusal::NothingCounting);
        QCOMPARE(c->togglePause(), Refusal::NothingCounting);
        QVERIFY(c->alarmShowing());
    }

    void clearDuringAlarm_endsIt()
    {
        c->choosePreset(0);
        tick(15);
        QVERIFY(c->alarmShowing());
        // Alarm and countdown exist side by side here, so clear() has to end both.
        QVERIFY(c->start(60));
        c->clear();
        QCOMPARE(services.acknowledged, 1);
        QVERIFY(!c->alarmShowing());
        QVERIFY(c->alarm().caption.isEmpty());
        QCOMPARE(c->state(), CountdownState::Idle);
    }

    void savedListChanges_runningTaskFollowsItsTask()
    {
        c->chooseTask(0);
        Settings& settings = files->settings;
        // Saved as Nap, Tea, Apple and sorted by name, the list moves Nap from 0 to 1. The
        // positions passed along let the countdown follow its task instead of its old place.
        TQuickTaskList draft = tasks;
        draft << TQuickTaskInfo{QStringLiteral("Apple"), 60, {}, {}};
        settings.SaveINI(draft, {0, 1, 2}, settings.sounds(), settings.defaults()); // sorted: Apple, Nap, Tea
        QCOMPARE(c->runningTask(), 1);
        QCOMPARE(c->title(), QStringLiteral("Nap"));
        QCOMPARE(c->state(), CountdownState::Counting);
        // Position 1 is missing, and by now that is Nap. Its countdown ends with it.
        settings.SaveINI(settings.tasks(), {0, 2}, settings.sounds(), settings.defaults()); // its task removed
        QCOMPARE(c->state(), CountdownState::Idle);
        QCOMPARE(c->runningTask(), -1);
    }

    // The seconds left are taken from the clock and not from the number of ticks: after 3 + 12 + 1
    // seconds 44 remain of 60, shown as 43, although just four ticks came.
    void gap_nextTickShowsTheClocksTime_skippingTheSecondsMissed()
    {
        c->choosePreset(2); // 60 s
        tick(3);
        QCOMPARE(c->secondsLeft(), 56);
        clock.sleep(12000); // held for 12 s: no tick came
        tick();
        QCOMPARE(c->secondsLeft(), 43);
        // Up to the 59th second: 0 is shown and the alarm has not sounded yet.
        tick(43);
        QCOMPARE(services.plays.size(), 1);
        tick();
        QCOMPARE(services.plays.size(), 2); // on the 60th second after the start
        QVERIFY(services.plays.last().waits);
        QVERIFY(alarmNote().isEmpty());
        QCOMPARE(c->alarm().due, clock.wall);
    }

    // The lateness decides whether the dialog names the due time. With 5 seconds before the sleep
    // and 1 after it, 597 seconds of sleep end 3 seconds late and need no note, while 600 end 6
    // seconds late and get one.
    void sleep_endInside_alarmAtOnceSaysWhenItWasDue_data()
    {
        QTest::addColumn<qint64>("sleptMs");
        QTest::addColumn<QString>("note");
        QTest::addRow("an hour") << qint64(3600000) << "Due at 13:24";
        QTest::addRow("a few seconds late") << qint64(597000) << "";
        QTest::addRow("just over the limit") << qint64(600000) << "Due at 13:24";
    }
    void sleep_endInside_alarmAtOnceSaysWhenItWasDue()
    {
        QFETCH(qint64, sleptMs);
        QFETCH(QString, note);
        c->choosePreset(4); // 10 min, due at 13:24:15
        tick(5);
        clock.sleep(sleptMs); // no tick while the machine sleeps
        tick();               // the first tick after waking
        QCOMPARE(services.plays.size(), 2);
        QCOMPARE(alarmNote(), note);
        // The dialog counts from the moment it was due.
        QCOMPARE(c->alarm().due, QDateTime(QDate(2026, 12, 16), QTime(13, 24, 15)));
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->state(), CountdownState::Idle);
    }

    // 30 seconds less 2 leave 28000 ms, shown as 27. Three hours of sleep change neither, because
    // a held countdown is a remainder and not an end time.
    void pause_acrossASleep_keepsItsSeconds()
    {
        c->choosePreset(1);
        tick(2);
        QCOMPARE(c->pause(), Refusal::None);
        clock.sleep(3 * 3600 * 1000);
        tick();
        QCOMPARE(c->secondsLeft(), 27);
        QCOMPARE(c->msLeft(), 28000);
        QCOMPARE(c->resume(), Refusal::None);
        tick();
        QCOMPARE(c->secondsLeft(), 26);
    }

    // A time of day is bound to the wall clock, a length to the steady one. After one tick 3599
    // seconds remain; setting the clock 600 forward leaves 2999 until the time of day, shown as
    // 2998, while a length still shows 3598.
    void wallClockSet_reAimsATimeOfDay_notALength_data()
    {
        QTest::addColumn<bool>("untilTime");
        QTest::addColumn<int>("stepSeconds");
        QTest::addColumn<int>("shown");
        QTest::addRow("until, forward") << true << 600 << 2998;
        QTest::addRow("until, back") << true << -600 << 4198;
        QTest::addRow("length, forward") << false << 600 << 3598;
        QTest::addRow("length, back") << false << -600 << 3598;
    }
    void wallClockSet_reAimsATimeOfDay_notALength()
    {
        QFETCH(bool, untilTime);
        QFETCH(int, stepSeconds);
        QFETCH(int, shown);
        if (untilTime)
            QVERIFY(c->startUntil(QTime(14, 14, 15)));
        else
            QVERIFY(c->start(3600));
        QCOMPARE(c->secondsLeft(), 3599);
        QCOMPARE(c->endTime(), QDateTime(QDate(2026, 12, 16), QTime(14, 14, 15)));
        clock.setWall(clock.wall.addSecs(stepSeconds)); // set by hand, or by a time server
        tick();
        QCOMPARE(c->secondsLeft(), shown);
        // "Ends" is the true local end: a length moves with the clock, a time of day stays.
        QCOMPARE(c->endTime(), QDateTime(QDate(2026, 12, 16), QTime(14, 14, 15)).addSecs(untilTime ? 0 : stepSeconds));
    }

    // Two hours of sleep run past 13:20. The alarm comes with the first tick and names the due
    // time; the repeat aims at the next 13:20, which is tomorrow's, and not at another 345
    // seconds.
    void untilTime_passedDuringASleep_alarmsAtOnce_andRepeatAimsAtTomorrow()
    {
        c->setRepeat(true);
        QVERIFY(c->startUntil(QTime(13, 20, 0)));
        QCOMPARE(c->length(), 345);
        clock.sleep(2 * 3600 * 1000);
        tick();
        QVERIFY(services.plays.last().waits);
        QCOMPARE(alarmNote(), QStringLiteral("Due at 13:20"));
        QCOMPARE(c->endTime(), QDateTime(QDate(2026, 12, 17), QTime(13, 20, 0)));
    }

    // 13:20 is still ahead today: without tomorrow the countdown ends today, with it a day later; a
    // repeat of either goes to the next 13:20 after its end.
    void startUntil_tomorrow_countsToTomorrowsTime_andRepeatsToTheNext_data()
    {
        QTest::addColumn<bool>("tomorrow");
        QTest::addColumn<QDate>("ends");
        QTest::addRow("next") << false << QDate(2026, 12, 16);
        QTest::addRow("tomorrow") << true << QDate(2026, 12, 17);
    }
    void startUntil_tomorrow_countsToTomorrowsTime_andRepeatsToTheNext()
    {
        QFETCH(bool, tomorrow);
        QFETCH(QDate, ends);
        c->setRepeat(true);
        QVERIFY(c->startUntil(QTime(13, 20, 0), QStringLiteral("Tea"), {}, tomorrow));
        QCOMPARE(c->endTime(), QDateTime(ends, QTime(13, 20, 0)));
        QCOMPARE(c->length(), tomorrow ? 86400 + 345 : 345);
        QCOMPARE(c->title(), QStringLiteral("Tea"));
        // Sleeps exactly up to the end, a whole day included, and leaves the expiry to the tick
        // that follows.
        clock.sleep(clock.wall.msecsTo(QDateTime(ends, QTime(13, 20, 0))));
        tick();
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->endTime(), QDateTime(ends.addDays(1), QTime(13, 20, 0)));
        QCOMPARE(c->title(), QStringLiteral("Tea"));
    }

    // After a late tick the next wait is shortened, so the lateness does not add up. At 2.3
    // seconds the display shows 57 and the next tick is aimed at 3.0, which is 700 ms away.
    void ticks_areAimedAtTheTurnOfTheSecond()
    {
        c->choosePreset(2);
        QCOMPARE(clock.nextWakeUp(), clock.steady + 1000); // the period starts at the start
        tick();
        QCOMPARE(clock.nextWakeUp(), clock.steady + 1000); // on time
        clock.sleep(300);                                  // a late tick
        QVERIFY(clock.advanceToNextWakeUp());
        QCOMPARE(c->secondsLeft(), 57);
        QCOMPARE(clock.nextWakeUp(), clock.steady + 700);
    }

    // What the program left when it ended, taken up by a new one whose clocks read now + awayMs. The
    // countdown is another one afterwards: call it only for a value of its own.
    CountdownRecord leftBehind(qint64 awayMs)
    {
        // Taken before the countdown goes. Qt Test does not run this slot as a test, because it
        // has a parameter and returns a value.
        const std::optional<CountdownRecord> record = c->record();
        c.reset();
        clock.advance(awayMs);
        // What remains comparable across the restart is the wall clock, so a record that relied on
        // the steady one would give a wrong remainder.
        clock.steady = 5; // a new boot: the steady clock started again
        services = FakeCountdownServices();
        ticker = std::make_unique<Ticker>(clock);
        create();
        // Without a record the result is a default one; the callers pass it to restore()
        // themselves.
        return record.value_or(CountdownRecord());
    }

    void restore_aheadGoesOnByTheClock_heldStaysHeld()
    {
        QVERIFY(c->start(600, QStringLiteral("Tea"), {true, false}));
        tick(10);
        const CountdownRecord left1 = leftBehind(60000);
        c->restore(left1);
        QCOMPARE(c->state(), CountdownState::Counting);
        // 600 less 10 counted and 60 away leave 530, shown as 529: a running countdown goes on
        // while the program is gone.
        QCOMPARE(c->secondsLeft(), 529);
        QCOMPARE(c->title(), QStringLiteral("Tea"));
        QCOMPARE(c->length(), 600);
        QCOMPARE(c->options(), (CountdownOptions{true, false}));
        QVERIFY(c->repeat());

        c->chooseTask(0);
        tick(5);
        QCOMPARE(c->pause(), Refusal::None);
        const CountdownRecord left2 = leftBehind(3600000);
        c->restore(left2);
        QCOMPARE(c->state(), CountdownState::Paused);
        QCOMPARE(c->runningTask(), 0);
        QCOMPARE(c->title(), QStringLiteral("Nap"));
        // 600 less 5 leave 595, shown as 594. The hour away costs a held countdown nothing.
        QCOMPARE(c->secondsLeft(), 594);
        QCOMPARE(c->msLeft(), 595000);
    }

    // The countdown lasts 120 seconds and is due at 13:16:15. After 700 seconds away it is 580
    // late and still sounds; after a day it is too old for an alarm and leaves a notification.
    void restore_passed_soundsAtOnceOrNotifies_data()
    {
        QTest::addColumn<qint64>("awayMs");
        QTest::addColumn<bool>("shutdown");
        QTest::addColumn<QString>("note");   // of the alarm; empty with no alarm
        QTest::addColumn<QString>("notice"); // the notification instead
        QTest::addRow("ten minutes late") << qint64(700000) << false << "Due at 13:16"
                                          << "";
        QTest::addRow("power-off past") << qint64(700000) << true
                                        << "Due at 13:16\nThe power-off was skipped: its time passed while Brevimo "
                                           "was not running."
                                        << "";
        QTest::addRow("a day late") << qint64(24 * 3600000) << false << ""
                                    << "\"Tea\" ended at 16/12/2026 13:16 while Brevimo was not running.";
    }
    void restore_passed_soundsAtOnceOrNotifies()
    {
        QFETCH(qint64, awayMs);
        QFETCH(bool, shutdown);
        QFETCH(QString, note);
        QFETCH(QString, notice);
        QVERIFY(c->start(120, QStringLiteral("Tea"), {false, shutdown}));
        const CountdownRecord left3 = leftBehind(awayMs);
        c->restore(left3);
        QCOMPARE(services.shutdowns, 0); // never powers off late
        QCOMPARE(c->state(), CountdownState::Idle);
        // An empty note marks the rows that expect no alarm.
        if (note.isEmpty()) {
            QVERIFY(services.plays.isEmpty());
            QCOMPARE(services.notes, QStringList{notice});
            return;
        }
        QCOMPARE(services.plays.size(), 1);
        QVERIFY(services.plays[0].waits);
        QCOMPARE(alarmCaption(), QStringLiteral("Tea"));
        QCOMPARE(alarmNote(), note);
        // The due time is the original end: time away less the 120 seconds that were still to run.
        QCOMPARE(c->alarm().due, clock.wall.addMSecs(-(awayMs - 120000)));
    }

    // An alarm left open counts as something to take up: it sounds again, and its due time stays
    // that of the first showing, 30 seconds back. A record that is idle does nothing, so the play
    // count stays at 1.
    void restore_anAlarmNotAcknowledged_showsAgain()
    {
        c->choosePreset(0);
        tick(15);
        QVERIFY(c->alarmShowing());
        const CountdownRecord left4 = leftBehind(30000);
        c->restore(left4);
        QVERIFY(c->alarmShowing());
        QCOMPARE(services.plays.size(), 1);
        QCOMPARE(c->alarm().due, clock.wall.addMSecs(-30000));
        QVERIFY(alarmNote().startsWith(QStringLiteral("Due at ")));
        CountdownRecord idle;
        idle.state = CountdownRecord::State::Idle;
        c->restore(idle);
        QCOMPARE(services.plays.size(), 1);
    }

    // A sound that fails throws through choosePreset() to the caller. The ticker must still have
    // its next wake-up by then, or the clock would stand still, and a later start has to work as
    // usual.
    void failureInsideStart_leavesTheClockRunning()
    {
        services.duringPlay = [](const FakeCountdownServices::Play&) { throw AppError("broken"); };
        QVERIFY_THROWS_EXCEPTION(AppError, c->choosePreset(0));
        QVERIFY(clock.nextWakeUp() >= 0);
        services.duringPlay = nullptr;
        c->choosePreset(1);
        QCOMPARE(c->secondsLeft(), 29);
        tick();
        QCOMPARE(c->secondsLeft(), 28);
    }
};

// Provides main() with an application object that needs no display. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCountdown)
#include "TestCountdown.moc"
