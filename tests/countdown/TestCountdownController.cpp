#include "common/AppError.h"
#include "common/AppPaths.h"
#include "countdown/CountdownController.h"
#include "fakes/FakeCountdownServices.h"
#include "fakes/FakeCountdownView.h"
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
    TChannels channels;
    FakeCountdownView view;
    FakeCountdownServices services;
    std::unique_ptr<CountdownController> c;

    // What the window's creation does, then one tick.
    void create()
    {
        c = std::make_unique<CountdownController>(view, services, tasks, channels);
        view.controller = c.get();
        c->reset();
        c->timerTimer(Sender::MainForm);
    }
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            c->timerTimer(Sender::Timer);
    }
    void choosePreset(int index)
    {
        view.quickTimer = index;
        c->grpQuickTimerClick(Sender::QuickTimer);
    }
    void chooseTask(int index)
    {
        view.quickTask = index;
        c->lstQuickTaskClick(Sender::QuickTask);
    }
    QString app(const QString& name) const { return AppPath + name; }

private slots:
    void init()
    {
        AppPath = QStringLiteral("/opt/brevimo/");
        SoundStart = QStringLiteral("start.wav");
        SoundAlarm = QStringLiteral("alarm.wav");
        SoundBack = QStringLiteral("back.wav");
        SoundPlayBG = false;
        tasks = {{QStringLiteral("Nap"), 600, QStringLiteral("gong.mp3"), QStringLiteral("rain.ogg"), false, true, true},
                 {QStringLiteral("Tea"), 0, QString(), QString(), true, false, false}};
        channels = TChannels();
        view = FakeCountdownView();
        services = FakeCountdownServices();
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
        QCOMPARE(shown.size(), QSet<QString>(shown.begin(), shown.end()).size());
        QCOMPARE(services.plays.size(), 1);

        tick(); // the 15th: expiry with a single alarm
        QCOMPARE(services.plays.size(), 2);
        const auto& alarm = services.plays[1];
        QCOMPARE(alarm.file, app(QStringLiteral("alarm.wav")));
        QVERIFY(alarm.loop);
        QVERIFY(alarm.popup);
        QVERIFY(alarm.caption.isEmpty());
        QCOMPARE(channels.sound_alarm, 101u);
        QCOMPARE(view.quickTimer, -1);
        QCOMPARE(view.quietFocusCount, 1);
        QCOMPARE(c->remaining, -1);
        QCOMPARE(view.displayColor, DisplayColor::Navy);

        tick(); // the clock again
        QCOMPARE(view.displayText, QStringLiteral("13:14:15"));
    }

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
        QCOMPARE(view.selEnd, c->remaining / 60);
        QVERIFY(view.timer);
    }

    void quickTask_longerThanTrackBar_runsFullLength_andDayLongShowsHoursPast23()
    {
        tasks[0].Time = 90000; // 25 hours
        chooseTask(0);
        QCOMPARE(view.position, 240);
        QCOMPARE(c->remaining, 89999);
        QCOMPARE(view.displayText, QStringLiteral("24:59:59"));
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
        QVERIFY(view.timer);
    }

    void quickTaskBeyondList_raisesRangeError_afterSettingIndex()
    {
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
        tasks.removeFirst();
        tasks.removeFirst();
        services.plays.clear();
        tick(600);
        QVERIFY(services.plays.isEmpty());
        QVERIFY(c->TaskMode);
        QCOMPARE(c->TaskIndex, 0);
        QCOMPARE(view.quickTask, 0);
        QCOMPARE(view.quietFocusCount, 1);
    }

    void repeat_restartsPreset_openingSoundBeforeAlarm()
    {
        view.repeat = true;
        choosePreset(1);
        tick(30);
        QCOMPARE(services.plays.size(), 3);
        QCOMPARE(services.plays[1].file, app(QStringLiteral("start.wav")));
        QCOMPARE(services.plays[2].file, app(QStringLiteral("alarm.wav")));
        QCOMPARE(c->remaining, 29);
        QCOMPARE(view.displayText, QStringLiteral("00:00:29"));
        QCOMPARE(view.quickTimer, 1);
        QCOMPARE(view.displayColor, DisplayColor::Red);
    }

    void repeat_restartsTaskOnlyWhileListShowsIt()
    {
        view.repeat = true;
        chooseTask(0);
        tick(600);
        QCOMPARE(c->remaining, 599);
        QCOMPARE(services.plays.last().caption, QStringLiteral("Nap"));

        view.quickTask = -1; // as after the options dialog was confirmed
        tick(600);
        QCOMPARE(c->remaining, -1);
        QCOMPARE(services.plays.last().caption, QStringLiteral("Nap"));
        QCOMPARE(view.displayColor, DisplayColor::Red);
    }

    void repeat_trackBarCountdown_alarmsOnce_clockStaysRed()
    {
        view.repeat = true;
        view.position = 2;
        c->trackTimerMouseDown();
        c->trackTimerMouseUp();
        QCOMPARE(c->remaining, 119);
        tick(120);
        QCOMPARE(services.plays.last().file, app(QStringLiteral("alarm.wav")));
        QCOMPARE(c->remaining, -1);
        QVERIFY(!c->CountdownIdle);
        tick();
        QCOMPARE(view.displayText, QStringLiteral("13:14:15"));
        QCOMPARE(view.displayColor, DisplayColor::Red);
    }

    void repeat_alarmDialogOpen_restartedCountdownRunsBehindIt()
    {
        view.repeat = true;
        choosePreset(0);
        tick(14);
        int ticksDuringDialog = 0;
        services.duringPlay = [&](const FakeCountdownServices::Play& play) {
            if (!play.popup || ticksDuringDialog > 0)
                return;
            ticksDuringDialog = 5;
            tick(ticksDuringDialog);
        };
        tick();
        QCOMPARE(c->remaining, 14 - 5);
        QCOMPARE(view.displayText, QStringLiteral("00:00:09"));
    }

    void shutdownAndRepeat_requestPowerOffOnly_displayStaysRed()
    {
        view.shutdown = true;
        view.repeat = true;
        choosePreset(0);
        const QString status = view.statusText;
        tick(15);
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
        c->trackTimerMouseDown();
        c->trackTimerMouseUp();
        QCOMPARE(view.displayText, QStringLiteral("00:24:59"));
        QCOMPARE(services.plays.size(), 2);
    }

    void trackBar_keys_releaseEndsAdjustment_andClearsPreset()
    {
        choosePreset(4);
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
        QCOMPARE(services.stopCount, 0);
        QCOMPARE(view.displayText, QStringLiteral("13:14:15"));
        QCOMPARE(view.displayColor, DisplayColor::Navy);
    }

    void idleTick_putsTrackBarBackUnlessHeld()
    {
        view.position = 7; // moved by the wheel, say, while the timer was off
        tick();
        QCOMPARE(view.position, 0);
        view.position = 7;
        c->trackTimerMouseDown();
        tick();
        QCOMPARE(view.position, 7);
    }

    void clear_stopsSounds_andResetsEverything()
    {
        chooseTask(0);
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
        SoundBack = QStringLiteral("/music/rain.ogg");
        choosePreset(2);
        QCOMPARE(services.plays[0].file, QStringLiteral("/music/back.wav"));
        QVERIFY(services.plays[0].loop);
        QCOMPARE(channels.sound_back, 100u);
        QCOMPARE(channels.sound_start, 0u);
    }
    void commandStart_carriesTitle_repeatRestartsSameLength()
    {
        QVERIFY(!c->start(0));
        QVERIFY(!c->start(CountdownController::kMaxCommandSeconds + 1));
        QCOMPARE(c->state(), CountdownState::Idle);
        QVERIFY(services.plays.isEmpty());

        view.quickTimer = 3; // a preset still shown selected must not take over the repeat
        view.repeat = true;
        QVERIFY(c->start(90, QStringLiteral("Tea")));
        QCOMPARE(view.quickTimer, -1);
        QCOMPARE(view.displayText, QStringLiteral("00:01:29"));
        QCOMPARE(c->state(), CountdownState::Counting);
        QCOMPARE(c->length(), 90);
        QCOMPARE(c->title(), QStringLiteral("Tea"));
        QCOMPARE(c->endTime(), QTime(13, 15, 45));
        tick(90);
        QCOMPARE(services.plays.size(), 3); // start, restart's start, alarm
        QCOMPARE(services.plays.last().caption, QStringLiteral("Tea"));
        QVERIFY(services.plays.last().popup);
        QCOMPARE(c->remaining, 89);
        QCOMPARE(c->title(), QStringLiteral("Tea"));

        view.repeat = false;
        tick(90);
        QCOMPARE(services.plays.last().caption, QStringLiteral("Tea"));
        QCOMPARE(c->state(), CountdownState::Idle);
        QCOMPARE(c->length(), 0);
        QVERIFY(c->title().isEmpty());
    }

    void commandStarts_presetAndTask_likeTheUsersChoice()
    {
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
        QCOMPARE(services.plays.last().file, QStringLiteral("/opt/brevimo/back.wav"));
    }

    void pause_holdsTheSecond_resumeGoesOnFromIt()
    {
        QVERIFY(!c->pause()); // nothing runs
        choosePreset(0);
        tick(4);
        QCOMPARE(view.displayText, QStringLiteral("00:00:10"));
        QVERIFY(c->pause());
        QVERIFY(!c->pause());
        QCOMPARE(c->state(), CountdownState::Paused);
        QCOMPARE(view.displayColor, DisplayColor::Grey);
        QCOMPARE(services.pauses, QList<bool>{true});
        QVERIFY(c->endTime().isNull());
        tick(100); // never counts, never expires
        QCOMPARE(view.displayText, QStringLiteral("00:00:10"));
        QCOMPARE(view.displayColor, DisplayColor::Grey);
        QCOMPARE(services.plays.size(), 1);

        view.timer = false; // shows that resume starts a fresh period
        view.timer = true;
        services.now = QTime(14, 0, 0);
        QVERIFY(c->togglePause());
        QCOMPARE(c->state(), CountdownState::Counting);
        QCOMPARE(view.displayColor, DisplayColor::Red);
        QCOMPARE(services.pauses, (QList<bool>{true, false}));
        QCOMPARE(c->endTime(), QTime(14, 0, 11));
        tick();
        QCOMPARE(view.displayText, QStringLiteral("00:00:09"));
    }

    void pausedCountdown_endsByClearStartOrRemoval()
    {
        choosePreset(3);
        QVERIFY(c->pause());
        c->clear();
        QCOMPARE(c->state(), CountdownState::Idle);
        QCOMPARE(view.focusCount, 0); // a command leaves the focus alone

        choosePreset(3);
        QVERIFY(c->pause());
        choosePreset(4);
        QCOMPARE(c->state(), CountdownState::Counting);
        QCOMPARE(services.pauses.last(), false);
        tick();
        QCOMPARE(view.displayText, QStringLiteral("00:09:58"));

        chooseTask(0);
        QVERIFY(c->pause());
        c->taskRemoved(0);
        QCOMPARE(c->state(), CountdownState::Idle);
        tick();
        QCOMPARE(view.displayText, QStringLiteral("13:14:15"));
    }

    void changed_announcesStatesAndSeconds()
    {
        QList<CountdownState> states;
        connect(c.get(), &CountdownController::changed, this, [&] {
            if (states.isEmpty() || states.last() != c->state())
                states << c->state();
        });
        services.duringPlay = [&](const FakeCountdownServices::Play& play) {
            if (play.popup)
                QCOMPARE(c->state(), CountdownState::Alarm);
        };
        choosePreset(0);
        QVERIFY(c->pause());
        QVERIFY(c->resume());
        tick(15);
        QCOMPARE(states, (QList<CountdownState>{CountdownState::Counting, CountdownState::Paused,
                                                CountdownState::Counting, CountdownState::Alarm,
                                                CountdownState::Idle}));
    }

    void startWhileAlarmDialogOpen_survivesItsClosing()
    {
        chooseTask(1); // "Tea", time 0: expires inside its own start, no popup
        tick();
        view.quickTimer = -1;
        choosePreset(0);
        services.duringPlay = [&](const FakeCountdownServices::Play& play) {
            if (!play.popup)
                return;
            services.duringPlay = nullptr;
            QVERIFY(c->startQuickTask(0)); // from the tray, say, while the dialog is open
        };
        tick(15);
        QVERIFY(c->TaskMode);
        QCOMPARE(c->TaskIndex, 0);
        QCOMPARE(view.quickTask, 0);
        QCOMPARE(view.displayColor, DisplayColor::Red);
        tick(600);
        QCOMPARE(services.plays.last().caption, QStringLiteral("Nap")); // the task's own alarm
        QVERIFY(!services.plays.last().loop);
    }

    void refusedPowerOff_soundsTheAlarmWithALine_acceptedStaysQuiet_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addRow("refused") << false;
        QTest::addRow("accepted") << true;
    }
    void refusedPowerOff_soundsTheAlarmWithALine_acceptedStaysQuiet()
    {
        QFETCH(bool, accepted);
        view.shutdown = true;
        chooseTask(0);
        tick(600);
        QCOMPARE(services.shutdowns, QList<quint32>{12});
        QCOMPARE(services.plays.size(), 1); // nothing yet: the answer comes later
        QCOMPARE(view.displayColor, DisplayColor::Red);
        services.answerShutdown(accepted);
        if (accepted) {
            QCOMPARE(services.plays.size(), 1);
            return;
        }
        QCOMPARE(services.plays.size(), 2);
        const auto& alarm = services.plays.last();
        QCOMPARE(alarm.file, QStringLiteral("/opt/brevimo/alarm.wav")); // the task's, fallen back
        QVERIFY(alarm.popup); // shown even for a task without a popup: the user must learn of it
        QCOMPARE(alarm.caption, QStringLiteral("Nap"));
        QCOMPARE(alarm.note, QStringLiteral("The power-off was refused."));
        QCOMPARE(view.displayColor, DisplayColor::Navy);
        QCOMPARE(view.quickTask, -1);
        QCOMPARE(c->state(), CountdownState::Idle);
    }

    void failureInsideStart_leavesTheClockRunning()
    {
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
