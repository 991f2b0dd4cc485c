/*
 * Qt Test cases drive a CountdownController by hand, playing the user, the timer and the passing
 * of time, and compare what it then shows and requests. A test first changes the fake view or the
 * clock and then calls the handler a window would call, because the handlers are given no position
 * or index and have to find it in the view. No event loop takes part: time passes when a test
 * advances the clock, and the controller learns of it at the next timerTimer. The fakes, the task
 * list and the sound settings outlive a test, so init sets them anew before each test and each
 * data row.
 */
#include "common/AppError.h"
#include "common/AppPaths.h"
#include "countdown/CountdownController.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeCountdownServices.h"
#include "fakes/FakeCountdownView.h"
#include "fakes/Paths.h"
#include "settings/SoundResolution.h"
#include "settings/SoundSettings.h"

#include <QTest>

#include <memory>

// The countdown without a window: a fake view whose track bar raises its change notification like the
// real one, and fake sound and power-off that record what was asked.
class TestCountdownController : public QObject
{
    Q_OBJECT

    TQuickTaskList tasks;
    // Handles of the started sounds, one field per kind of sound. With fresh services the expected
    // handles are 100 plus the position in services.plays, so 101 is the second play and 104 the
    // fifth; adding a sound anywhere in a test shifts them.
    TChannels channels;
    FakeCountdownView view;
    FakeCountdownServices services;
    FakeClock clock;
    // Declared last so that it is destroyed first: the controller is built on the five members
    // above, and they have to outlive it.
    std::unique_ptr<CountdownController> c;

    // What the window's creation does, then one tick.
    void create()
    {
        // From the second test on, c still holds the previous controller here. The new one is
        // built completely before the assignment destroys the old one, so for a moment both exist
        // on the same fakes.
        c = std::make_unique<CountdownController>(view, services, clock, tasks, channels);
        // The view object was replaced just before, so it has to learn its controller again, and
        // before reset() has a chance to move the track bar.
        view.controller = c.get();
        c->reset();
        // This first tick comes without any time passing; it puts the clock on the display at once
        // instead of a second later.
        c->timerTimer(Sender::MainForm);
    }
    // A second passes and its tick comes.
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            // The clock has to move before the handler runs, because the controller works out the
            // remaining time from the clock and not from the number of ticks. Tests of a gap or a
            // sleep use this: they advance the clock by hand and send a single tick.
            clock.advance(1000);
            c->timerTimer(Sender::Timer);
        }
    }
    // Read this after the tick it is compared with: it formats the fake wall clock as it stands at
    // the call, which is what an idle display shows.
    QString clockShown() const { return clock.wall.time().toString(QStringLiteral("HH:mm:ss")); }
    void choosePreset(int index)
    {
        // The handler receives just the sender, so the chosen index has to be in the view before
        // the call. The same goes for chooseTask.
        view.quickTimer = index;
        c->grpQuickTimerClick(Sender::QuickTimer);
    }
    void chooseTask(int index)
    {
        view.quickTask = index;
        c->lstQuickTaskClick(Sender::QuickTask);
    }
    QString app(const QString& name) const { return AppPath + name; }
    // The user ticks a box in the window.
    void tickRepeat(bool on = true) { c->chkAlarmRepeatClick(on); }
    // Calls the handler without touching view.shutdown: it is the controller that keeps the boxes
    // in step with the options, and some tests check those view fields.
    void tickShutdown(bool on = true) { c->chkAlarmShutdownClick(on); }

private slots:
    // Qt Test runs this before each test function and again before each data row. The sound
    // settings are globals that playBackSetting_startsBackgroundLoop changes, so without this a
    // test's result would depend on which one ran earlier.
    void init()
    {
        AppPath = fullPath(QStringLiteral("/opt/brevimo/"));
        SoundStart = QStringLiteral("start.wav");
        SoundAlarm = QStringLiteral("alarm.wav");
        SoundBack = QStringLiteral("back.wav");
        SoundPlayBG = false;
        // Two contrasting tasks. Nap runs 600 s, sounds its alarm once and shows a popup; Tea has
        // no length, loops its alarm and shows none. Nap's files are not found, so the tests
        // expect back.wav and alarm.wav in their place.
        tasks = {
            {QStringLiteral("Nap"), 600, QStringLiteral("gong.mp3"), QStringLiteral("rain.ogg"), false, true, true},
            {QStringLiteral("Tea"), 0, QString(), QString(), true, false, false}};
        channels = TChannels();
        view = FakeCountdownView();
        services = FakeCountdownServices();
        clock = FakeClock();
        // Comes last, because creation already ticks and so needs the settings, tasks and fakes of
        // this test.
        create();
    }

    void creation_showsClockInNavy()
    {
        QCOMPARE(view.displayText, QStringLiteral("13:14:15"));
        QCOMPARE(view.displayColor, DisplayColor::Navy);
        QCOMPARE(view.position, 0);
        QVERIFY(view.timer);
        QVERIFY(services.plays.isEmpty());
    }

    // Starting a countdown includes its first tick, so 15 s show as 14 straight away. Tick n then
    // shows 14 - n: the 14th shows 00:00:00 and the 15th expires, exactly 15 s after the click.
    void preset15_showsFourteenAtOnce_expiresOnFifteenthTick()
    {
        choosePreset(0);
        QCOMPARE(view.displayText, QStringLiteral("00:00:14"));
        QCOMPARE(view.displayColor, DisplayColor::Red);
        QCOMPARE(services.plays.size(), 1);
        QCOMPARE(services.plays[0].file, app(QStringLiteral("start.wav")));
        QVERIFY(!services.plays[0].loop);
        QCOMPARE(channels.sound_start, 100u);

        QStringList shown;
        for (int i = 0; i < 14; ++i) {
            tick();
            shown << view.displayText;
        }
        QCOMPARE(shown.first(), QStringLiteral("00:00:13"));
        QCOMPARE(shown.last(), QStringLiteral("00:00:00"));
        // Putting the 14 texts in a set drops duplicates, so equal sizes prove that no second was
        // shown twice. Together with the first and last text this means that none was skipped
        // either.
        QCOMPARE(shown.size(), QSet<QString>(shown.begin(), shown.end()).size());
        QCOMPARE(services.plays.size(), 1);

        tick(); // the 15th: expiry with a single alarm
        QCOMPARE(services.plays.size(), 2);
        const auto& alarm = services.plays[1];
        QCOMPARE(alarm.file, app(QStringLiteral("alarm.wav")));
        QVERIFY(alarm.loop);
        QVERIFY(alarm.popup);
        // A preset has no title, so its alarm carries no caption; alarms of tasks and titled
        // commands do.
        QVERIFY(alarm.caption.isEmpty());
        QCOMPARE(channels.sound_alarm, 101u);
        QCOMPARE(view.quickTimer, -1);
        QCOMPARE(view.quietFocusCount, 1);
        // -1 is the value for no countdown. Zero would not do, since 0 is a valid last second that
        // is still shown as 00:00:00.
        QCOMPARE(c->remaining, -1);
        QCOMPARE(view.displayColor, DisplayColor::Navy);

        tick(); // the clock again
        QCOMPARE(view.displayText, clockShown());
    }

    // The thumb stands at the whole minutes of the length, rounded down, so 15 s and 30 s both
    // give 0. The text is one second below the length, because the first tick is part of the
    // start.
    void presets_setThumbAndLength_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("thumb");
        QTest::addColumn<QString>("shown");
        QTest::addRow("15 Sec") << 0 << 0 << "00:00:14";
        QTest::addRow("30 Sec") << 1 << 0 << "00:00:29";
        QTest::addRow("01 Min") << 2 << 1 << "00:00:59";
        QTest::addRow("05 Min") << 3 << 5 << "00:04:59";
        QTest::addRow("90 Min") << 9 << 90 << "01:29:59";
    }
    void presets_setThumbAndLength()
    {
        QFETCH(int, index);
        QFETCH(int, thumb);
        QFETCH(QString, shown);
        choosePreset(index);
        QCOMPARE(view.position, thumb);
        QCOMPARE(view.displayText, shown);
        QCOMPARE(view.selStart, 0);
        // The selection follows the seconds left and not the length: for one minute the thumb is
        // at 1 while the selection ends at 59 / 60 = 0, and for 90 minutes it ends at 5399 / 60 =
        // 89.
        QCOMPARE(view.selEnd, c->remaining / 60);
        QVERIFY(view.timer);
    }

    void quickTask_longerThanTrackBar_runsFullLength_andDayLongShowsHoursPast23()
    {
        tasks[0].Time = 90000; // 25 hours
        chooseTask(0);
        // 90000 s would be minute 1500, but the thumb stops at 240. The countdown itself must not
        // be cut to that, so remaining starts at 89999.
        QCOMPARE(view.position, 240);
        QCOMPARE(c->remaining, 89999);
        QCOMPARE(view.displayText, QStringLiteral("24:59:59"));
        // Unlike the thumb, the end of the selection is passed to the view without a limit: 1499
        // here.
        QCOMPARE(view.selEnd, 89999 / 60);
    }

    void quickTask_startsWithItsSoundsAndFlags()
    {
        chooseTask(0);
        QVERIFY(c->TaskMode);
        QCOMPARE(c->TaskIndex, 0);
        QCOMPARE(services.plays.size(), 1);
        QCOMPARE(services.plays[0].file, app(QStringLiteral("back.wav"))); // rain.ogg does not exist
        QVERIFY(services.plays[0].loop);
        QCOMPARE(channels.sound_back, 100u);

        // The choice already left 599, so tick 599 reaches zero and tick 600 is the expiry.
        tick(600);
        QCOMPARE(services.plays.size(), 2);
        QCOMPARE(services.plays[1].file, app(QStringLiteral("alarm.wav")));
        QVERIFY(!services.plays[1].loop);
        QVERIFY(services.plays[1].popup);
        QCOMPARE(services.plays[1].caption, QStringLiteral("Nap"));
        // a single alarm of a task forgets the task
        QCOMPARE(view.quickTask, -1);
        QCOMPARE(c->TaskIndex, -1);
        QVERIFY(!c->TaskMode);
    }

    void quickTaskOfTimeZero_expiresInsideTheClick()
    {
        chooseTask(1);
        QCOMPARE(services.plays.size(), 1); // no opening sound: the first tick finds zero
        QCOMPARE(services.plays[0].caption, QStringLiteral("Tea"));
        QVERIFY(services.plays[0].loop);
        QVERIFY(!services.plays[0].popup);
        QCOMPARE(c->remaining, -1);
        // Even when the whole countdown begins and ends inside the click, the timer has to be left
        // running, or the clock would stand still afterwards.
        QVERIFY(view.timer);
    }

    void quickTaskBeyondList_raisesRangeError_afterSettingIndex()
    {
        // The list has two tasks, so row 5 is out of range. TaskIndex is set before the range
        // check raises and keeps the 5, whereas TaskMode and remaining still say that nothing
        // runs.
        view.quickTask = 5;
        try {
            c->lstQuickTaskClick(Sender::QuickTask);
            QFAIL("no error raised");
        } catch (const AppError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Range check error"));
        }
        QCOMPARE(c->TaskIndex, 5);
        QVERIFY(!c->TaskMode);
        QCOMPARE(c->remaining, -1);
    }

    void taskRemovedWhileCounting_skipsSounds_butStillFocuses()
    {
        chooseTask(0);
        // The list is emptied without a call to tasksChanged, so the controller still counts for
        // index 0 and finds no task there at expiry. It then has no sound to play, but the end of
        // the countdown still clears the list's selection and moves the focus.
        tasks.removeFirst();
        tasks.removeFirst();
        // Drops the record of the opening sound, so that the check below sees just what the expiry
        // plays.
        services.plays.clear();
        tick(600);
        QVERIFY(services.plays.isEmpty());
        QVERIFY(c->TaskMode);
        QCOMPARE(c->TaskIndex, 0);
        QCOMPARE(view.quickTask, -1); // nothing runs, so the list shows nothing
        QCOMPARE(view.quietFocusCount, 1);
    }

    void repeat_restartsPreset_openingSoundBeforeAlarm()
    {
        tickRepeat();
        choosePreset(1);
        // The 30th tick both expires and restarts. The restart comes first and plays its opening
        // sound, the alarm follows as the last sound requested; in the other order the opening
        // sound would take the alarm's place.
        tick(30);
        QCOMPARE(services.plays.size(), 3);
        QCOMPARE(services.plays[1].file, app(QStringLiteral("start.wav")));
        QCOMPARE(services.plays[2].file, app(QStringLiteral("alarm.wav")));
        // The restart contains its own first tick too, hence 29 and not 30 on the very tick of the
        // expiry.
        QCOMPARE(c->remaining, 29);
        QCOMPARE(view.displayText, QStringLiteral("00:00:29"));
        QCOMPARE(view.quickTimer, 1);
        QCOMPARE(view.displayColor, DisplayColor::Red);
    }

    void repeat_restartsTheTaskThatRan_whateverTheListShows()
    {
        tickRepeat();
        chooseTask(0);
        tick(600);
        QCOMPARE(c->remaining, 599);
        QCOMPARE(services.plays.last().caption, QStringLiteral("Nap"));
        QCOMPARE(view.quickTask, 0);

        // Changing the view without calling the click handler moves the selection alone. The
        // repeat has to go by the controller's own TaskIndex; reading the list here would start
        // Tea.
        view.quickTask = 1; // a row the user right-clicked, say: only a choice starts a task
        tick(600);
        QCOMPARE(c->remaining, 599);
        QCOMPARE(c->TaskIndex, 0);
        QCOMPARE(view.quickTask, 0); // the list shows the task that runs
        QCOMPARE(services.plays.last().caption, QStringLiteral("Nap"));
    }

    void taskWithoutLength_soundsItsAlarmOnce_evenWithRepeat_data()
    {
        QTest::addColumn<int>("time");
        QTest::addRow("zero") << 0;
        QTest::addRow("negative") << -5;
    }
    // A task with no time left at its start expires within the start. If repeat applied to it,
    // each restart would expire at once and start the next, without end, so such a task ends after
    // one alarm although the box is ticked.
    void taskWithoutLength_soundsItsAlarmOnce_evenWithRepeat()
    {
        QFETCH(int, time);
        tasks[1].Time = time;
        tasks[1].Popup = true;
        tickRepeat();
        chooseTask(1);
        QCOMPARE(services.plays.size(), 1);
        QCOMPARE(services.plays[0].caption, QStringLiteral("Tea"));
        QCOMPARE(c->state(), CountdownState::Idle);
        tick(5);
        QCOMPARE(services.plays.size(), 1); // nothing restarts, nothing sounds again
        QCOMPARE(view.quickTask, -1);
        QCOMPARE(view.displayText, clockShown());
    }

    void repeat_trackBarCountdown_alarmsOnce_clockStaysRed()
    {
        tickRepeat();
        // Assigning the field puts the thumb in place without a change notification; the release
        // then reads it and starts 2 * 60 s, shown as 119.
        view.position = 2;
        c->trackTimerMouseDown();
        c->trackTimerMouseUp();
        QCOMPARE(c->remaining, 119);
        tick(120);
        QCOMPARE(services.plays.last().file, app(QStringLiteral("alarm.wav")));
        // Neither a preset nor a task belongs to a track bar countdown, so repeat has nothing to
        // restart and the alarm sounds once. With the box ticked CountdownIdle stays false all the
        // same, which is why the clock remains red on later ticks.
        QCOMPARE(c->remaining, -1);
        QVERIFY(!c->CountdownIdle);
        tick();
        QCOMPARE(view.displayText, clockShown());
        QCOMPARE(view.displayColor, DisplayColor::Red);
    }

    void repeat_alarmDialogOpen_restartedCountdownRunsBehindIt_andSoundsItsAlarmAgain()
    {
        tickRepeat();
        choosePreset(0);
        // Three plays exist after this tick: the opening sound, the restart's opening sound and
        // the alarm. The next expiry adds the last two again, which makes five, with the alarm at
        // position 4 and its handle 104.
        tick(15);
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->state(), CountdownState::Counting);
        QCOMPARE(c->remaining, 14);
        tick(5); // the dialog is still open
        QCOMPARE(view.displayText, QStringLiteral("00:00:09"));
        tick(10); // a second expiry behind the same dialog: its restart's sound took over, the alarm comes back
        QCOMPARE(services.plays.size(), 5);
        QCOMPARE(services.plays[3].file, app(QStringLiteral("start.wav")));
        QVERIFY(services.plays[4].popup);
        QCOMPARE(channels.sound_alarm, 104u);
        // Closing the dialog ends the alarm alone; the countdown that restarted behind it keeps
        // its 14 seconds.
        c->alarmAcknowledged();
        QVERIFY(!c->alarmShowing());
        QCOMPARE(c->state(), CountdownState::Counting);
        QCOMPARE(c->remaining, 14);
    }

    void shutdownAndRepeat_requestPowerOffOnly_displayStaysRed()
    {
        tickShutdown();
        tickRepeat();
        choosePreset(0);
        const QString status = view.statusText;
        tick(15);
        // With both boxes ticked the power-off wins: the request goes out once, no alarm sounds
        // and the countdown is not repeated. The tick further down makes sure that the request is
        // not sent again every second.
        QCOMPARE(services.shutdowns, QList<quint32>{12});
        QCOMPARE(services.plays.size(), 1); // the opening sound only
        QCOMPARE(view.displayColor, DisplayColor::Red);
        QCOMPARE(c->remaining, -1);
        tick();
        QCOMPARE(view.displayColor, DisplayColor::Red);
        QCOMPARE(services.shutdowns.size(), 1);
    }

    void trackBar_heldChangesIgnored_releaseStartsAtThumb()
    {
        // From here until the release the thumb belongs to the user. Starting a countdown at each
        // change would play an opening sound for every minute the thumb is dragged across.
        c->trackTimerMouseDown();
        view.setTrackPosition(25); // dragging
        QCOMPARE(c->remaining, -1);
        c->trackTimerChange(Sender::TrackTimer); // end of adjustment, still held
        QCOMPARE(c->remaining, -1);
        c->trackTimerMouseUp();
        QCOMPARE(view.displayText, QStringLiteral("00:24:59"));
        QCOMPARE(view.position, 25);
        QCOMPARE(view.selEnd, 24);

        // releasing without moving restarts at the thumb
        tick(10);
        // After ten ticks the display is at 00:24:49 but the thumb still stands at 25, since it
        // keeps the starting length while the selection shrinks. Releasing it therefore starts the
        // full 1500 s again, with a second opening sound.
        c->trackTimerMouseDown();
        c->trackTimerMouseUp();
        QCOMPARE(view.displayText, QStringLiteral("00:24:59"));
        QCOMPARE(services.plays.size(), 2);
    }

    void trackBar_keys_releaseEndsAdjustment_andClearsPreset()
    {
        choosePreset(4);
        // While a key is held, changes are ignored as they are for the mouse, so the preset goes
        // on at 599. Once the key is up the preset is deselected, and the next change counts:
        // position 12 gives 720 s, or 719 after the first tick.
        c->trackTimerKeyDown();
        view.setTrackPosition(12);
        QCOMPARE(c->remaining, 599);
        c->trackTimerKeyUp();
        QCOMPARE(view.quickTimer, -1);
        c->trackTimerChange(Sender::TrackTimer);
        QCOMPARE(c->remaining, 719);
    }

    void trackBarReleasedAtZero_endsCountdown_soundPlaysOn()
    {
        choosePreset(3);
        c->trackTimerMouseDown();
        view.setTrackPosition(0);
        c->trackTimerMouseUp();
        QCOMPARE(c->remaining, -1);
        // Ending a countdown by the track bar leaves its sound playing, in contrast to the clear
        // button, which stops the sounds. The display returns to the clock within the release,
        // without waiting for a tick.
        QCOMPARE(services.stopCount, 0);
        QCOMPARE(view.displayText, clockShown());
        QCOMPARE(view.displayColor, DisplayColor::Navy);
    }

    void idleTick_putsTrackBarBackUnlessHeld()
    {
        view.position = 7; // moved by the wheel, say, while the timer was off
        tick();
        QCOMPARE(view.position, 0);
        view.position = 7;
        // A held thumb must not be put back by the idle tick, or it would jump to 0 under the
        // user's hand once a second.
        c->trackTimerMouseDown();
        tick();
        QCOMPARE(view.position, 7);
    }

    void clear_stopsSounds_andResetsEverything()
    {
        chooseTask(0);
        // Choosing a preset over a running task does not count as stopping the sounds, so
        // stopCount is 1 from the button alone. Starting both kinds first makes sure the button
        // clears the task's state as well as the preset's.
        choosePreset(2);
        c->btnTimerClearClick(Sender::TimerClear);
        QCOMPARE(services.stopCount, 1);
        QCOMPARE(c->remaining, -1);
        QCOMPARE(c->TaskIndex, -1);
        QVERIFY(!c->TaskMode);
        QCOMPARE(view.quickTimer, -1);
        QCOMPARE(view.quickTask, -1);
        QCOMPARE(view.position, 0);
        QCOMPARE(view.displayColor, DisplayColor::Navy);
        QCOMPARE(view.focusCount, 1);
    }

    void handlers_actOnlyForTheirOwnSender()
    {
        view.quickTimer = 0;
        // The view holds valid choices, so the foreign sender is the sole reason why nothing
        // starts. timerTimer differs here: create() ticks it with this same sender and expects it
        // to act.
        c->grpQuickTimerClick(Sender::MainForm);
        view.quickTask = 0;
        c->lstQuickTaskClick(Sender::MainForm);
        c->btnTimerClearClick(Sender::MainForm);
        QCOMPARE(c->remaining, -1);
        QCOMPARE(services.stopCount, 0);
        QVERIFY(services.plays.isEmpty());
    }

    void playBackSetting_startsBackgroundLoop()
    {
        SoundPlayBG = true;
        SoundBack = fullPath(QStringLiteral("/music/rain.ogg"));
        choosePreset(2);
        // The expected fallback keeps the folder of the configured file and changes the name to
        // back.wav; it does not go to AppPath. With SoundPlayBG set, this loop replaces the
        // opening sound, so sound_start stays 0.
        QCOMPARE(services.plays[0].file, fullPath(QStringLiteral("/music/back.wav")));
        QVERIFY(services.plays[0].loop);
        QCOMPARE(channels.sound_back, 100u);
        QCOMPARE(channels.sound_start, 0u);
    }
    void commandStart_carriesTitle_repeatRestartsSameLength()
    {
        // Lengths of 0 and of one above the maximum are refused by the return value, before any
        // state changes or any sound plays.
        QVERIFY(!c->start(0));
        QVERIFY(!c->start(CountdownController::kMaxCommandSeconds + 1));
        QCOMPARE(c->state(), CountdownState::Idle);
        QVERIFY(services.plays.isEmpty());

        tickRepeat();
        QVERIFY(c->start(90, QStringLiteral("Tea")));
        QCOMPARE(view.quickTimer, -1);
        QCOMPARE(view.displayText, QStringLiteral("00:01:29"));
        QCOMPARE(c->state(), CountdownState::Counting);
        QCOMPARE(c->length(), 90);
        QCOMPARE(c->title(), QStringLiteral("Tea"));
        // The end is the full 90 s away although the display already reads 89: the display runs
        // one second below the time left.
        QCOMPARE(c->endTime(), clock.wall.addSecs(90));
        tick(90);
        QCOMPARE(services.plays.size(), 3); // start, restart's start, alarm
        QCOMPARE(services.plays.last().caption, QStringLiteral("Tea"));
        QVERIFY(services.plays.last().popup);
        QCOMPARE(c->remaining, 89);
        QCOMPARE(c->title(), QStringLiteral("Tea"));

        // Unticking the box during the repeated run makes this run the last one. Its alarm still
        // gets the title, although length and title are empty once the tick is over, so the alarm
        // has to take the title before it is cleared.
        tickRepeat(false);
        tick(90);
        QCOMPARE(services.plays.last().caption, QStringLiteral("Tea"));
        QCOMPARE(c->state(), CountdownState::Idle);
        QCOMPARE(c->length(), 0);
        QVERIFY(c->title().isEmpty());
    }

    void commandStarts_presetAndTask_likeTheUsersChoice()
    {
        // Valid presets are 0 to 9 and the list has two tasks, so 10 and 2 are the first indexes
        // out of range. Commands answer false for them, where a click on a missing row raises an
        // error.
        QVERIFY(!c->startQuickTimer(10));
        QVERIFY(!c->startQuickTask(2));
        QVERIFY(c->startQuickTimer(3));
        QCOMPARE(view.quickTimer, 3);
        QCOMPARE(c->remaining, 299);
        QVERIFY(c->startQuickTask(0));
        QCOMPARE(view.quickTask, 0);
        QVERIFY(c->TaskMode);
        QCOMPARE(c->title(), QStringLiteral("Nap"));
        QCOMPARE(c->length(), 600);
        QCOMPARE(services.plays.last().file, app(QStringLiteral("back.wav")));
    }

    void pause_holdsTheSecond_resumeGoesOnFromIt()
    {
        choosePreset(0);
        tick(4);
        QCOMPARE(view.displayText, QStringLiteral("00:00:10"));
        // Four of the 15 s have passed, so 11 s are held while the display says 10. The resume
        // measures the end from its own moment, which is why endTime() is then resumed + 11 s;
        // while paused there is no end, and it is null.
        QCOMPARE(c->pause(), Refusal::None);
        QCOMPARE(c->pause(), Refusal::NothingCounting);
        QCOMPARE(c->state(), CountdownState::Paused);
        QCOMPARE(view.displayColor, DisplayColor::Grey);
        QCOMPARE(services.pauses, QList<bool>{true});
        QVERIFY(c->endTime().isNull());
        tick(100); // never counts, never expires
        QCOMPARE(view.displayText, QStringLiteral("00:00:10"));
        QCOMPARE(view.displayColor, DisplayColor::Grey);
        QCOMPARE(services.plays.size(), 1);

        const int periods = view.timerStarts;
        // Without a new timer period at the resume, the old one could end at any moment after it
        // and cut the first second short.
        clock.advance(3600 * 1000); // a long hold
        const QDateTime resumed = clock.wall;
        QCOMPARE(c->togglePause(), Refusal::None);
        QCOMPARE(view.timerStarts, periods + 1); // the next second is a whole second away
        QCOMPARE(c->state(), CountdownState::Counting);
        QCOMPARE(view.displayColor, DisplayColor::Red);
        QCOMPARE(services.pauses, (QList<bool>{true, false}));
        QCOMPARE(c->endTime(), resumed.addSecs(11));
        tick();
        QCOMPARE(view.displayText, QStringLiteral("00:00:09"));
    }

    void pausedCountdown_endsByClearStartOrRemoval()
    {
        choosePreset(3);
        QCOMPARE(c->pause(), Refusal::None);
        c->clear();
        QCOMPARE(c->state(), CountdownState::Idle);
        QCOMPARE(view.focusCount, 0); // a command leaves the focus alone

        choosePreset(3);
        QCOMPARE(c->pause(), Refusal::None);
        choosePreset(4);
        QCOMPARE(c->state(), CountdownState::Counting);
        // A new start releases a pause that the services still hold; otherwise the new countdown's
        // sound would stay paused with the old one.
        QCOMPARE(services.pauses.last(), false);
        tick();
        QCOMPARE(view.displayText, QStringLiteral("00:09:58"));

        chooseTask(0);
        QCOMPARE(c->pause(), Refusal::None);
        // Each entry gives the new index of the task that had that position, and -1 means it was
        // removed. Task 0 is gone here, so its countdown ends even while paused.
        c->tasksChanged({-1, 0});
        QCOMPARE(c->state(), CountdownState::Idle);
        tick();
        QCOMPARE(view.displayText, clockShown());
    }

    void changed_announcesStatesAndTheAlarm()
    {
        using Shown = std::pair<CountdownState, bool>;
        QList<Shown> shown;
        // Connected after create(), so the initial state is not recorded. Consecutive equal pairs
        // are dropped, which leaves the controller free to announce the same state more than once;
        // the test fixes the order of the states, not the number of signals.
        connect(c.get(), &CountdownController::changed, this, [&] {
            const Shown now{c->state(), c->alarmShowing()};
            if (shown.isEmpty() || shown.last() != now)
                shown << now;
        });
        // This runs inside the controller's call to play the sound and so sees its state at that
        // moment. A failing QVERIFY leaves just this lambda, but Qt Test still records the
        // failure.
        services.duringPlay = [&](const FakeCountdownServices::Play& play) {
            if (play.popup)
                QVERIFY(c->alarmShowing()); // announced before the dialog opens
        };
        choosePreset(0);
        QCOMPARE(c->pause(), Refusal::None);
        QCOMPARE(c->resume(), Refusal::None);
        tick(15);
        c->alarmAcknowledged();
        // The expiry goes from counting straight to idle with the alarm showing. A pair of idle
        // and no alarm between them would mean that listeners briefly saw a finished countdown
        // without its alarm.
        QCOMPARE(shown, (QList<Shown>{{CountdownState::Counting, false},
                                      {CountdownState::Paused, false},
                                      {CountdownState::Counting, false},
                                      {CountdownState::Idle, true},
                                      {CountdownState::Idle, false}}));
    }

    void startWhileAlarmDialogOpen_countsWithItsSound_andSurvivesItsClosing()
    {
        choosePreset(0);
        tick(15);
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->state(), CountdownState::Idle);
        QVERIFY(c->startQuickTask(0)); // from the tray, say, while the dialog is open
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->state(), CountdownState::Counting);
        QCOMPARE(services.plays.last().file, app(QStringLiteral("back.wav"))); // its sound takes over
        QVERIFY(!services.plays.last().popup);
        QCOMPARE(c->title(), QStringLiteral("Nap"));
        QVERIFY(c->endTime().isValid());
        QCOMPARE(c->pause(), Refusal::None);
        QCOMPARE(c->resume(), Refusal::None);
        // The acknowledgement belongs to the preset's alarm. It must not reset the task started in
        // the meantime, so mode, index, selection and colour are all checked after it.
        c->alarmAcknowledged();
        QVERIFY(!c->alarmShowing());
        QVERIFY(c->TaskMode);
        QCOMPARE(c->TaskIndex, 0);
        QCOMPARE(view.quickTask, 0);
        QCOMPARE(view.displayColor, DisplayColor::Red);
        tick(600);
        QCOMPARE(services.plays.last().caption, QStringLiteral("Nap")); // the task's own alarm
        QVERIFY(!services.plays.last().loop);
    }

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
        tickShutdown();
        // The answer to a power-off request comes later than the expiry. In between the display
        // stays red and no alarm sounds; a refusal then has to bring up the alarm that the expiry
        // held back, with Nap's caption although its countdown is over.
        chooseTask(0);
        tick(600);
        QCOMPARE(services.shutdowns, QList<quint32>{12});
        QCOMPARE(services.plays.size(), 1); // nothing yet: the answer comes later
        QCOMPARE(view.displayColor, DisplayColor::Red);
        services.answerShutdown(result);
        if (result == PowerOffResult::Accepted) {
            QCOMPARE(services.plays.size(), 1);
            return;
        }
        QCOMPARE(services.plays.size(), 2);
        const auto& alarm = services.plays.last();
        QCOMPARE(alarm.file, app(QStringLiteral("alarm.wav"))); // the task's, fallen back
        QVERIFY(alarm.popup); // shown even for a task without a popup: the user must learn of it
        QCOMPARE(alarm.caption, QStringLiteral("Nap"));
        QCOMPARE(alarm.note, note);
        QCOMPARE(view.displayColor, DisplayColor::Navy);
        QCOMPARE(view.quickTask, -1);
        QCOMPARE(c->state(), CountdownState::Idle);
    }

    void commandOptions_belongToTheirCountdown_andEndWithIt_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addRow("clear") << "clear";
        QTest::addRow("plain start") << "start";
        QTest::addRow("preset chosen") << "preset";
        QTest::addRow("track bar at 0") << "track";
    }
    // Options given with a command must go when its countdown goes, whichever way it ends. If one
    // path kept them, the harmless three-second start below would power off the machine.
    void commandOptions_belongToTheirCountdown_andEndWithIt()
    {
        QFETCH(QString, ending);
        // The options are in the order repeat, power-off.
        QVERIFY(c->start(3600, QString(), {true, true}));
        QVERIFY(view.shutdown); // the boxes show the countdown's options
        QVERIFY(view.repeat);
        if (ending == QLatin1String("clear")) {
            c->clear();
        } else if (ending == QLatin1String("preset")) {
            choosePreset(0);
        } else if (ending == QLatin1String("track")) {
            c->trackTimerMouseDown();
            view.setTrackPosition(0);
            c->trackTimerMouseUp();
        }
        // The row "start" has no branch above: there, this call itself replaces the running
        // countdown and drops its options.
        QVERIFY(c->start(3));
        QCOMPARE(c->options(), CountdownOptions());
        QVERIFY(!view.shutdown);
        QVERIFY(!view.repeat);
        tick(3);
        QVERIFY(services.shutdowns.isEmpty());
        QVERIFY(services.plays.last().popup); // a plain alarm
        QCOMPARE(c->state(), CountdownState::Idle);
    }

    void options_userBoxesAddToACommand_changesDuringItStayTheUsers()
    {
        tickRepeat();
        QVERIFY(c->start(5, QStringLiteral("Tea"), {false, true}));
        // The user's box and the command's option add up: repeat comes from the box, power-off
        // from the command. Unticking power-off afterwards changes the running countdown, and
        // after clear() just the user's own repeat is left.
        QCOMPARE(c->options(), (CountdownOptions{true, true}));
        tickShutdown(false); // the user changes their mind while it runs
        tick(5);
        QVERIFY(services.shutdowns.isEmpty());
        QCOMPARE(c->remaining, 4); // repeated, with the options it kept
        QCOMPARE(c->options(), (CountdownOptions{true, false}));
        c->clear();
        QCOMPARE(c->options(), (CountdownOptions{true, false})); // what the user ticked
        QVERIFY(view.repeat);
        QVERIFY(!view.shutdown);
    }

    void shutdownCountdown_afterItsExpiry_theNextOneDoesNotPowerOff()
    {
        QVERIFY(c->start(2, QString(), {false, true}));
        tick(2);
        QCOMPARE(services.shutdowns.size(), 1);
        // The command's option ended with the expiry, before the power-off was answered, so the
        // refused request leaves nothing behind for the next start.
        QVERIFY(!view.shutdown);
        services.answerShutdown(PowerOffResult::NotPermitted);
        QVERIFY(c->start(3));
        tick(3);
        QCOMPARE(services.shutdowns.size(), 1);
    }

    void powerOffAnswer_afterClearOrNewStart_soundsNothing_data()
    {
        QTest::addColumn<bool>("newStart");
        QTest::addRow("cleared") << false;
        QTest::addRow("replaced") << true;
    }
    void powerOffAnswer_afterClearOrNewStart_soundsNothing()
    {
        QFETCH(bool, newStart);
        tickShutdown();
        choosePreset(0);
        tick(15);
        QCOMPARE(services.shutdowns.size(), 1);
        // Unticked so that the new start in the second row does not ask for a power-off of its
        // own.
        tickShutdown(false);
        if (newStart)
            QVERIFY(c->start(60));
        else
            c->clear();
        // Counted after the new start, whose opening sound is legitimate; what must not be added
        // is an alarm for a request whose countdown has been cleared or replaced.
        const qsizetype plays = services.plays.size();
        services.answerShutdown(PowerOffResult::NotPermitted);
        QCOMPARE(services.plays.size(), plays);
        QVERIFY(!c->alarmShowing());
        QCOMPARE(c->state(), newStart ? CountdownState::Counting : CountdownState::Idle);
    }

    void commandsThatChangeNothing_sayWhy()
    {
        QCOMPARE(c->pause(), Refusal::NothingCounting);
        QCOMPARE(c->resume(), Refusal::NothingPaused);
        QCOMPARE(c->togglePause(), Refusal::NothingCounting);
        choosePreset(0);
        QCOMPARE(c->resume(), Refusal::NothingPaused);
        tick(15); // the alarm shows, nothing counts
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->pause(), Refusal::NothingCounting);
        // The toggle reports that nothing counts, both at rest and during an alarm, and it must
        // not dismiss the alarm either.
        QCOMPARE(c->togglePause(), Refusal::NothingCounting);
        QVERIFY(c->alarmShowing());
    }

    void clearDuringAlarm_closesItsDialog_andItsAlarmIsOver()
    {
        choosePreset(0);
        tick(15);
        QVERIFY(services.alarmOpen);
        QVERIFY(c->start(60));
        // Clearing ends the new countdown and the older alarm together, in contrast to
        // alarmAcknowledged(), which leaves a countdown running.
        c->clear();
        QCOMPARE(services.closedAlarms, 1);
        QVERIFY(!c->alarmShowing());
        QCOMPARE(c->state(), CountdownState::Idle);
    }

    void savedListChanges_runningTaskFollowsItsTask()
    {
        chooseTask(0);
        tasks.swapItemsAt(0, 1); // saved in the other order
        // The list is changed first and the mapping follows, so the controller finds the task
        // under its new index: old 0 is now 1. In the second call old 1 maps to -1, which ends the
        // countdown.
        c->tasksChanged({1, 0});
        QCOMPARE(c->TaskIndex, 1);
        QCOMPARE(view.quickTask, 1);
        QCOMPARE(c->title(), QStringLiteral("Nap"));
        tasks.removeAt(1);
        c->tasksChanged({0, -1}); // its task removed
        QCOMPARE(c->state(), CountdownState::Idle);
        QCOMPARE(view.quickTask, -1);
    }

    void gap_nextTickShowsTheClocksTime_skippingTheSecondsMissed()
    {
        choosePreset(2); // 60 s
        tick(3);
        QCOMPARE(view.displayText, QStringLiteral("00:00:56"));
        clock.advance(12000); // held for 12 s: no tick came
        tick();
        // 3 + 12 + 1 = 16 s have passed, so 44 are left and 43 is shown. Counting ticks would give
        // 55 here and sound the alarm 12 s late.
        QCOMPARE(view.displayText, QStringLiteral("00:00:43"));
        QCOMPARE(view.selEnd, 0);
        tick(43);
        QCOMPARE(services.plays.size(), 1);
        tick();
        QCOMPARE(services.plays.size(), 2); // on the 60th second after the start
        QVERIFY(services.plays.last().popup);
        QVERIFY(services.plays.last().note.isEmpty());
        QCOMPARE(services.plays.last().lateMs, 0);
    }

    void sleep_endInside_alarmAtOnceSaysWhenItWasDue_data()
    {
        QTest::addColumn<qint64>("sleptMs");
        QTest::addColumn<QString>("note");
        QTest::addRow("an hour") << qint64(3600000) << "Due at 13:24";
        QTest::addRow("a few seconds late") << qint64(598000) << "";
        // The slept time includes the five seconds ticked before: 5000 + 601000 - 600000 is 6000
        // ms late and gets a note, while the row above is 3000 ms late and gets none. The limit
        // lies between the two.
        QTest::addRow("just over the limit") << qint64(601000) << "Due at 13:24";
    }
    void sleep_endInside_alarmAtOnceSaysWhenItWasDue()
    {
        QFETCH(qint64, sleptMs);
        QFETCH(QString, note);
        choosePreset(4); // 10 min, due at 13:24:15
        tick(5);
        clock.advance(sleptMs);       // no tick while the machine sleeps
        c->timerTimer(Sender::Timer); // the first tick after waking
        QCOMPARE(services.plays.size(), 2);
        QCOMPARE(services.plays.last().note, note);
        QCOMPARE(services.plays.last().lateMs, 5000 + sleptMs - 600000);
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->state(), CountdownState::Idle);
    }

    void pause_acrossASleep_keepsItsSeconds()
    {
        choosePreset(1);
        tick(2);
        QCOMPARE(c->pause(), Refusal::None);
        clock.advance(3 * 3600 * 1000);
        tick();
        QCOMPARE(view.displayText, QStringLiteral("00:00:27"));
        // Two of the 30 s are used, so 28000 ms are left and 27 is shown. The three hours on the
        // clock must not be taken from them, neither while paused nor at the resume.
        QCOMPARE(c->msLeft(), 28000);
        QCOMPARE(c->resume(), Refusal::None);
        tick();
        QCOMPARE(view.displayText, QStringLiteral("00:00:26"));
    }

    // Both kinds of start end at 14:14:15. With the wall clock 600 s ahead, a time of day is 50
    // minutes away and shows 00:49:59, and 600 s back makes it 70 minutes. A length goes by the
    // steady clock, which a change of the wall clock leaves alone.
    void wallClockSet_reAimsATimeOfDay_notALength_data()
    {
        QTest::addColumn<bool>("untilTime");
        QTest::addColumn<int>("stepSeconds");
        QTest::addColumn<QString>("shown");
        QTest::addRow("until, forward") << true << 600 << "00:49:59";
        QTest::addRow("until, back") << true << -600 << "01:09:59";
        QTest::addRow("length, forward") << false << 600 << "00:59:59";
        QTest::addRow("length, back") << false << -600 << "00:59:59";
    }
    void wallClockSet_reAimsATimeOfDay_notALength()
    {
        QFETCH(bool, untilTime);
        QFETCH(int, stepSeconds);
        QFETCH(QString, shown);
        if (untilTime)
            QVERIFY(c->startUntil(QTime(14, 14, 15)));
        else
            QVERIFY(c->start(3600));
        QCOMPARE(view.displayText, QStringLiteral("00:59:59"));
        QCOMPARE(c->endTime(), QDateTime(QDate(2026, 12, 16), QTime(14, 14, 15)));
        clock.setWall(clock.wall.addSecs(stepSeconds)); // set by hand, or by a time server
        c->timerTimer(Sender::Timer);
        QCOMPARE(view.displayText, shown);
        // "Ends" is the true local end: a length moves with the clock, a time of day stays.
        QCOMPARE(c->endTime(), QDateTime(QDate(2026, 12, 16), QTime(14, 14, 15)).addSecs(untilTime ? 0 : stepSeconds));
    }

    void untilTime_passedDuringASleep_alarmsAtOnce_andRepeatAimsAtTomorrow()
    {
        tickRepeat();
        QVERIFY(c->startUntil(QTime(13, 20, 0)));
        // From 13:14:15 to 13:20:00 is 5 min 45 s, or 345 s.
        QCOMPARE(c->length(), 345);
        clock.advance(2 * 3600 * 1000);
        c->timerTimer(Sender::Timer);
        QVERIFY(services.plays.last().popup);
        QCOMPARE(services.plays.last().note, QStringLiteral("Due at 13:20"));
        // The repeat keeps the time of day and not the 345 s. At 15:14:15 today's 13:20 has
        // passed, so the next one is on the 17th.
        QCOMPARE(c->endTime(), QDateTime(QDate(2026, 12, 17), QTime(13, 20, 0)));
    }

    void ticks_areAimedAtTheTurnOfTheSecond()
    {
        choosePreset(2);
        QCOMPARE(view.tickDelay, 1000); // the period starts at the start
        // Zeroed so that a tick that sets no delay can be told from one that sets 1000 again.
        view.tickDelay = 0;
        tick();
        QCOMPARE(view.tickDelay, 0); // on time: nothing to aim
        clock.advance(300);          // a late tick
        tick();
        QCOMPARE(view.displayText, QStringLiteral("00:00:57"));
        // This tick comes 2300 ms after the start. The next whole second is at 3000, so the timer
        // is aimed 700 ms ahead; with a full period every later tick would stay 300 ms behind.
        QCOMPARE(view.tickDelay, 700);
    }

    // What the program left when it ended, taken up by a new one whose clocks read now + awayMs.
    CountdownRecords leftBehind(qint64 awayMs)
    {
        // Taken as a copy before anything is replaced, since create() destroys the controller it
        // comes from. The task list is kept, because a record may refer to a task in it.
        const CountdownRecords records = c->records();
        clock.advance(awayMs);
        // Readings of the steady clock from before mean nothing now, so a restore has to work from
        // the wall clock alone.
        clock.steady = 5; // a new boot: the steady clock started again
        channels = TChannels();
        services = FakeCountdownServices();
        view = FakeCountdownView();
        create();
        return records;
    }

    void restore_aheadGoesOnByTheClock_heldStaysHeld()
    {
        QVERIFY(c->start(600, QStringLiteral("Tea"), {true, false}));
        tick(10);
        // Kept in a variable on purpose. leftBehind() replaces c, and in
        // c->restore(leftBehind(...)) C++ may evaluate c-> first and then call the controller that
        // has just been destroyed.
        const CountdownRecords left0 = leftBehind(60000);
        c->restore(left0);
        QCOMPARE(c->state(), CountdownState::Counting);
        // 600 - 10 - 60 leaves 530 s, shown one second lower. The paused task below keeps its 595
        // s through an hour away.
        QCOMPARE(view.displayText, QStringLiteral("00:08:49"));
        QCOMPARE(c->title(), QStringLiteral("Tea"));
        QCOMPARE(c->length(), 600);
        QCOMPARE(c->options(), (CountdownOptions{true, false}));
        QVERIFY(view.repeat);

        chooseTask(0);
        tick(5);
        QCOMPARE(c->pause(), Refusal::None);
        const CountdownRecords left1 = leftBehind(3600000);
        c->restore(left1);
        QCOMPARE(c->state(), CountdownState::Paused);
        QCOMPARE(c->TaskIndex, 0);
        QCOMPARE(c->title(), QStringLiteral("Nap"));
        QCOMPARE(view.displayText, QStringLiteral("00:09:54"));
        QCOMPARE(c->msLeft(), 595000);
    }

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
        // The 120 s countdown was due at 13:16:15. Ten minutes late is 700000 - 120000 = 580000 ms
        // and still sounds the alarm; after a day the alarm is dropped for a notification that
        // gives the date as well.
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
        const CountdownRecords left2 = leftBehind(awayMs);
        c->restore(left2);
        QVERIFY(services.shutdowns.isEmpty()); // never powers off late
        QCOMPARE(c->state(), CountdownState::Idle);
        // An empty note column marks the row that expects a notification and no sound.
        if (note.isEmpty()) {
            QVERIFY(services.plays.isEmpty());
            QCOMPARE(services.notes, QStringList{notice});
            return;
        }
        QCOMPARE(services.plays.size(), 1);
        QVERIFY(services.plays[0].popup);
        QCOMPARE(services.plays[0].caption, QStringLiteral("Tea"));
        QCOMPARE(services.plays[0].note, note);
        QCOMPARE(services.plays[0].lateMs, awayMs - 120000);
    }

    void restore_anAlarmNotAcknowledged_showsAgain()
    {
        choosePreset(0);
        tick(15);
        QVERIFY(c->alarmShowing());
        const CountdownRecords left3 = leftBehind(30000);
        c->restore(left3);
        QVERIFY(c->alarmShowing());
        QCOMPARE(services.plays.size(), 1);
        // The alarm was on time when it first sounded; the lateness now is the 30 s away, counted
        // from the original due time.
        QCOMPARE(services.plays[0].lateMs, 30000);
        QVERIFY(services.plays[0].note.startsWith(QStringLiteral("Due at ")));
        // Empty records are valid input and change nothing: no second alarm sounds.
        c->restore({});
        QCOMPARE(services.plays.size(), 1);
    }

    void failureInsideStart_leavesTheClockRunning()
    {
        // The opening sound is played inside the start, so this error passes through the start and
        // out of the click handler. The timer has to be running again by then, and the next choice
        // has to work as usual.
        services.duringPlay = [](const FakeCountdownServices::Play&) { throw AppError("broken"); };
        view.quickTimer = 0;
        QVERIFY_THROWS_EXCEPTION(AppError, c->grpQuickTimerClick(Sender::QuickTimer));
        QVERIFY(view.timer);
        services.duringPlay = nullptr;
        choosePreset(1);
        QCOMPARE(view.displayText, QStringLiteral("00:00:29"));
    }
};

QTEST_GUILESS_MAIN(TestCountdownController)
#include "TestCountdownController.moc"
