#include "countdown/Countdown.h"
#include "countdown/Ticker.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeCountdownServices.h"
#include "fakes/Settings.h"
#include "state/StateFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// What the countdown does around its alarm: the snooze, the warning before the end, the alarm's
// loudness and its sound's own end, and the command that runs as it sounds. Time is the fake clock's,
// the sounds, notifications and commands are recorded by fake services, the settings are a file of
// the test's own.
class TestAlarmCountdown : public QObject
{
    Q_OBJECT

    FakeClock clock;
    std::unique_ptr<Ticker> ticker;
    std::unique_ptr<TestSettings> files;
    FakeCountdownServices services;
    std::unique_ptr<Countdown> c;
    AlarmSettings alarmDefaults;

    void create()
    {
        c = std::make_unique<Countdown>(*ticker, clock, files->settings);
        c->setServices(&services);
    }
    void writeSettings(const TQuickTaskList& tasks)
    {
        QVERIFY(files->write(tasks, TestSettings::defaultSounds(), &alarmDefaults));
    }
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            clock.advance(1000);
    }
    QString app(const QString& name) const { return files->file(name); }
    static TQuickTaskInfo task(const QString& caption, int seconds)
    {
        TQuickTaskInfo t;
        t.Caption = caption;
        t.Time = seconds;
        t.Loop = true;
        t.Popup = true;
        return t;
    }
    // The countdown runs out: its last seconds pass.
    void runOut()
    {
        clock.advance(c->msLeft());
        QVERIFY(c->state() != CountdownState::Counting || c->msLeft() > 0);
    }
    const FakeCountdownServices::Play& lastAlarm() const { return services.plays.last(); }
    // What a program that ended left, taken up by a new one whose clocks read now + awayMs.
    CountdownRecord leftBehind(qint64 awayMs)
    {
        const std::optional<CountdownRecord> record = c->record();
        c.reset();
        clock.advance(awayMs);
        clock.steady = 5;
        services = FakeCountdownServices();
        ticker = std::make_unique<Ticker>(clock);
        create();
        return record.value_or(CountdownRecord());
    }

private slots:
    void init()
    {
        clock.reset();
        files = std::make_unique<TestSettings>();
        alarmDefaults = AlarmSettings();
        writeSettings({task(QStringLiteral("Tea"), 180)});
        services = FakeCountdownServices();
        ticker = std::make_unique<Ticker>(clock);
        create();
    }
    void cleanup()
    {
        c.reset();
        ticker.reset();
    }

    void snooze_withoutAnAlarm_isRefused()
    {
        QCOMPARE(c->snooze(), Refusal::NoAlarm);
        QVERIFY(c->start(60));
        QCOMPARE(c->snooze(60), Refusal::NoAlarm);
        QCOMPARE(c->state(), CountdownState::Counting);
        QCOMPARE(c->length(), 60);
    }

    // The same alarm again after the snooze length: its caption, sound, loop, popup and loudness;
    // no opening sound, no Repeat, no Shutdown, and no second run of the command.
    void snooze_startsTheSameAlarmAgain()
    {
        TQuickTaskInfo tea = task(QStringLiteral("Tea"), 180);
        tea.Sound = QStringLiteral("gong.wav");
        tea.Loop = false;
        tea.Volume = 40;
        tea.FadeIn = 3;
        tea.Command = QStringLiteral("done {title}");
        alarmDefaults.SnoozeMinutes = 7;
        writeSettings({tea});
        QVERIFY(QFile(app(QStringLiteral("gong.wav"))).open(QIODevice::WriteOnly));
        QVERIFY(c->startTask(0, {true, true}));
        c->setShutdown(false); // the user unticks it: the alarm sounds, and Repeat restarts the task
        runOut();
        QVERIFY(c->alarmShowing());
        QCOMPARE(services.runs.size(), 1);
        const FakeCountdownServices::Play first = lastAlarm();
        QCOMPARE(first.file, app(QStringLiteral("gong.wav")));
        QCOMPARE(first.loudness, (AlarmLoudness{40, 3000}));
        const int playsBefore = int(services.plays.size());

        QCOMPARE(c->snooze(), Refusal::None);
        QVERIFY(!c->alarmShowing());
        QCOMPARE(services.acknowledged, 1);
        QCOMPARE(c->running(), CountdownKind::Snooze);
        QCOMPARE(c->state(), CountdownState::Counting);
        QCOMPARE(c->length(), 7 * 60);
        QCOMPARE(c->title(), QStringLiteral("Tea (snoozed)"));
        QVERIFY(!c->repeat());
        QVERIFY(!c->shutdown());
        QCOMPARE(c->runningTask(), -1);
        QCOMPARE(services.plays.size(), playsBefore); // no opening sound

        runOut();
        QCOMPARE(services.shutdowns, 0);
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->alarm().caption, QStringLiteral("Tea"));
        QCOMPARE(c->state(), CountdownState::Idle); // nothing repeats
        QCOMPARE(services.plays.size(), playsBefore + 1);
        QCOMPARE(lastAlarm().file, first.file);
        QCOMPARE(lastAlarm().loop, first.loop);
        QCOMPARE(lastAlarm().waits, first.waits);
        QCOMPARE(lastAlarm().loudness, first.loudness);
        QCOMPARE(services.runs.size(), 1);
    }

    void snooze_ofAPlainCountdown_givenLength_untitled()
    {
        c->choosePreset(0);
        runOut();
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->snooze(90), Refusal::None);
        QCOMPARE(c->length(), 90);
        QCOMPARE(c->secondsLeft(), 89);
        QCOMPARE(c->title(), QStringLiteral("(snoozed)"));
        c->togglePause(); // held like any other countdown
        QCOMPARE(c->state(), CountdownState::Paused);
        clock.advance(600000);
        QVERIFY(!c->alarmShowing());
        c->togglePause();
        runOut();
        QVERIFY(c->alarmShowing());
        QVERIFY(c->alarm().caption.isEmpty());
        QCOMPARE(lastAlarm().file, app(QStringLiteral("alarm.wav")));
    }

    void snooze_isSavedAndTakenUpAgain()
    {
        TQuickTaskInfo tea = task(QStringLiteral("Tea"), 60);
        tea.Loop = false;
        tea.Popup = true;
        tea.Volume = 25;
        tea.StopAfter = 2;
        writeSettings({tea});
        QVERIFY(c->startTask(0));
        runOut();
        QCOMPARE(c->snooze(300), Refusal::None);
        tick(100);

        // Through the state file's text, as a restart reads it.
        state::SavedTimer saved;
        saved.countdown = *c->record();
        const QByteArray text = state::formatState({saved});
        const QJsonObject json = QJsonDocument::fromJson(text).object()[QStringLiteral("countdowns")][0].toObject();
        // What a reader that knows no snooze takes up: a countdown of a command titled as the alarm.
        QCOMPARE(json[QStringLiteral("kind")].toString(), QStringLiteral("command"));
        QCOMPARE(json[QStringLiteral("title")].toString(), QStringLiteral("Tea"));
        QCOMPARE(json[QStringLiteral("snooze")].toBool(), true);
        const state::ReadState read = state::parseState(text);
        QCOMPARE(read.status, state::ReadState::Status::Read);
        QCOMPARE(read.timers.value(0).countdown, saved.countdown);

        c.reset();
        services = FakeCountdownServices();
        ticker = std::make_unique<Ticker>(clock);
        create();
        c->restore(read.timers.value(0).countdown);
        QCOMPARE(c->running(), CountdownKind::Snooze);
        QCOMPARE(c->title(), QStringLiteral("Tea (snoozed)"));
        QCOMPARE(c->secondsLeft(), 199);
        QVERIFY(services.plays.isEmpty());
        runOut();
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->alarm().caption, QStringLiteral("Tea"));
        QCOMPARE(lastAlarm().loop, false);
        QCOMPARE(lastAlarm().waits, true);
        QCOMPARE(lastAlarm().loudness.volume, 25);
        clock.advance(2 * 60000);
        QCOMPARE(services.silenced, 1);
    }

    // A state file of version 1 from before the snooze and the warning reads as it did.
    void stateFile_withoutTheNewKeys_readsAsBefore()
    {
        const QByteArray text = R"({"format": "brevimo-state", "version": 1, "countdowns": [{
            "kind": "command", "state": "counting", "length": 600, "title": "Tea", "preset": -1,
            "repeat": false, "shutdown": false, "wallClock": false, "due": "2026-12-16T13:24:15.000Z",
            "heldMs": 0, "alarm": false, "alarmCaption": "", "alarmDue": "1970-01-01T00:00:00.000Z"}]})";
        const state::ReadState read = state::parseState(text);
        QCOMPARE(read.status, state::ReadState::Status::Read);
        QCOMPARE(read.timers.value(0).countdown.warn, 0);
        QVERIFY(!read.timers.value(0).countdown.snooze);
        QCOMPARE(read.timers.value(0).countdown.title, QStringLiteral("Tea"));
    }

    void warning_comesOnceAtItsMoment_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("warn"); // seconds
        QTest::addColumn<QString>("text");
        QTest::addRow("five minutes") << 600 << 300 << "5 minutes left";
        QTest::addRow("one minute") << 600 << 60 << "1 minute left";
        QTest::addRow("thirty seconds") << 120 << 30 << "30 seconds left";
        QTest::addRow("one second") << 10 << 1 << "1 second left";
        QTest::addRow("as long as the countdown") << 300 << 300 << "";
        QTest::addRow("longer than the countdown") << 120 << 300 << "";
        QTest::addRow("none") << 600 << 0 << "";
    }
    void warning_comesOnceAtItsMoment()
    {
        QFETCH(int, length);
        QFETCH(int, warn);
        QFETCH(QString, text);
        QVERIFY(c->start(length, QStringLiteral("Eggs"), {false, false, warn}));
        // A second before its moment nothing; at it, the notification and the sound.
        while (c->secondsLeft() > warn)
            tick();
        QVERIFY(services.warnings.isEmpty());
        tick();
        if (text.isEmpty()) {
            runOut();
            QVERIFY(services.warnings.isEmpty());
            return;
        }
        QCOMPARE(services.warnings.size(), 1);
        QCOMPARE(services.warnings[0].title, QStringLiteral("Eggs"));
        QCOMPARE(services.warnings[0].text, text);
        QCOMPARE(services.warnings[0].file, app(QStringLiteral("warn.wav")));
        QCOMPARE(services.warnings[0].volume, 100);
        // Over the opening sound: nothing stopped it, nothing else played.
        QCOMPARE(services.stopCount, 0);
        QCOMPARE(services.plays.size(), 1);
        runOut();
        QCOMPARE(services.warnings.size(), 1);
    }

    // The quick task's own warning, or for other countdowns the options dialog's; a start's own
    // warning beats both, and a repeat warns again.
    void warning_fromTheTaskTheDefaultsOrTheStart()
    {
        TQuickTaskInfo tea = task(QStringLiteral("Tea"), 600);
        tea.Warn = 2;
        tea.Volume = 30;
        alarmDefaults.WarnMinutes = 1;
        alarmDefaults.Volume = 80;
        writeSettings({tea});
        QVERIFY(c->startTask(0, {true, false}));
        clock.advance(480000);
        QCOMPARE(services.warnings.size(), 1);
        QCOMPARE(services.warnings[0].text, QStringLiteral("2 minutes left"));
        QCOMPARE(services.warnings[0].volume, 30);
        runOut(); // repeats
        QCOMPARE(c->running(), CountdownKind::Task);
        clock.advance(480000);
        QCOMPARE(services.warnings.size(), 2);

        c->choosePreset(4); // 10 Min
        clock.advance(540000);
        QCOMPARE(services.warnings.size(), 3);
        QCOMPARE(services.warnings[2].text, QStringLiteral("1 minute left"));
        QCOMPARE(services.warnings[2].volume, 80);
        QVERIFY(services.warnings[2].title.isEmpty());

        QVERIFY(c->start(600, QString(), {false, false, 0})); // none for this one
        runOut();
        QCOMPARE(services.warnings.size(), 3);
    }

    // Never during a pause: a countdown held across its warning's moment warns once it goes on and
    // its time comes.
    void warning_acrossAPause()
    {
        QVERIFY(c->start(600, QString(), {false, false, 300}));
        clock.advance(297000); // 5:03 left, 5:02 shown
        QCOMPARE(c->pause(), Refusal::None);
        clock.advance(3600000);
        QVERIFY(services.warnings.isEmpty());
        QCOMPARE(c->resume(), Refusal::None);
        tick(2);
        QVERIFY(services.warnings.isEmpty());
        tick();
        QCOMPARE(services.warnings.size(), 1);
        QCOMPARE(services.warnings[0].text, QStringLiteral("5 minutes left"));
    }

    // A countdown taken up after its warning's moment does not warn late; one taken up before it warns
    // in its time.
    void warning_acrossARestart_data()
    {
        QTest::addColumn<qint64>("awayMs");
        QTest::addColumn<int>("warnings");
        QTest::addRow("moment passed while away") << qint64(420000) << 0;
        QTest::addRow("moment still ahead") << qint64(60000) << 1;
    }
    void warning_acrossARestart()
    {
        QFETCH(qint64, awayMs);
        QFETCH(int, warnings);
        QVERIFY(c->start(600, QStringLiteral("Soup"), {false, false, 300}));
        tick(10);
        const CountdownRecord left = leftBehind(awayMs);
        c->restore(left);
        QCOMPARE(c->state(), CountdownState::Counting);
        QCOMPARE(c->record()->warn, 300);
        runOut();
        QCOMPARE(int(services.warnings.size()), warnings);
        QVERIFY(c->alarmShowing());
    }

    void loudness_ofTheDefaultsOrTheTask()
    {
        TQuickTaskInfo own = task(QStringLiteral("Own"), 5);
        own.Volume = 20;
        own.FadeIn = 10;
        TQuickTaskInfo half = task(QStringLiteral("Half"), 5);
        half.FadeIn = 0; // its own: no rise, whatever the defaults say
        alarmDefaults.Volume = 70;
        alarmDefaults.FadeIn = 5;
        writeSettings({own, half});
        c->startTask(0);
        runOut();
        QCOMPARE(lastAlarm().loudness, (AlarmLoudness{20, 10000}));
        c->acknowledgeAlarm();
        c->startTask(1);
        runOut();
        QCOMPARE(lastAlarm().loudness, (AlarmLoudness{70, 0}));
        c->acknowledgeAlarm();
        c->choosePreset(0);
        runOut();
        QCOMPARE(lastAlarm().loudness, (AlarmLoudness{70, 5000}));
    }

    // The sound ends by itself after its time; the alarm still shows, and its note says so.
    void stopAfter_silencesTheSound_theAlarmStays()
    {
        alarmDefaults.StopAfter = 2;
        writeSettings({task(QStringLiteral("Tea"), 5)});
        QSignalSpy changed(c.get(), &Countdown::alarmChanged);
        c->choosePreset(0);
        runOut();
        QCOMPARE(changed.count(), 1);
        clock.advance(119000);
        QCOMPARE(services.silenced, 0);
        tick();
        QCOMPARE(services.silenced, 1);
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->alarm().note, QStringLiteral("Silenced after 2 minutes"));
        QCOMPARE(changed.count(), 2);
        clock.advance(600000);
        QCOMPARE(services.silenced, 1);
        QCOMPARE(services.acknowledged, 0);

        // Acknowledged before its time, it is not silenced afterwards.
        c->acknowledgeAlarm();
        c->choosePreset(0);
        runOut();
        c->acknowledgeAlarm();
        clock.advance(600000);
        QCOMPARE(services.silenced, 1);

        // A task's own time, also for an alarm without a dialog: its loop ends.
        TQuickTaskInfo loud = task(QStringLiteral("Loud"), 5);
        loud.Popup = false;
        loud.StopAfter = 1;
        writeSettings({loud});
        c->startTask(0);
        runOut();
        QVERIFY(!c->alarmShowing());
        clock.advance(60000);
        QCOMPARE(services.silenced, 2);
    }

    void command_splitWithTheTitle_runInTheSettingsFolder()
    {
        TQuickTaskInfo tea = task(QStringLiteral("Green Tea"), 5);
        tea.Command = QStringLiteral(R"(notify-send "{title} is ready" 'a|b' --id={title}\ now)");
        writeSettings({tea});
        QVERIFY(files->settings.commandTrust().trusted);
        c->startTask(0);
        QVERIFY(services.runs.isEmpty());
        runOut();
        QCOMPARE(services.runs.size(), 1);
        QCOMPARE(services.runs[0].words,
                 (QStringList{QStringLiteral("notify-send"), QStringLiteral("Green Tea is ready"),
                              QStringLiteral("a|b"), QStringLiteral("--id=Green Tea now")}));
        QCOMPARE(services.runs[0].folder, files->settings.folder());
        QCOMPARE(QFileInfo(files->settings.folder()).canonicalFilePath(),
                 QFileInfo(files->paths().AppPath).canonicalFilePath());
        QCOMPARE(c->alarm().note, QString());
    }

    void command_thatCannotRun_saysWhyInTheAlarm_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("failure"); // what the launcher answers
        QTest::addColumn<QString>("note");
        QTest::addRow("missing program") << "no-such-program {title}"
                                         << "there is no such program"
                                         << "Could not run \"no-such-program\": there is no such program";
        QTest::addRow("unclosed quote") << "say 'hello"
                                        << ""
                                        << "Could not run \"say 'hello\": A quotation mark in the command is not "
                                           "closed.";
        QTest::addRow("trailing backslash") << "say \\"
                                            << ""
                                            << "Could not run \"say \\\": The command ends with a backslash.";
    }
    void command_thatCannotRun_saysWhyInTheAlarm()
    {
        QFETCH(QString, command);
        QFETCH(QString, failure);
        QFETCH(QString, note);
        TQuickTaskInfo tea = task(QStringLiteral("Tea"), 5);
        tea.Command = command;
        writeSettings({tea});
        services.runFailure = failure;
        c->startTask(0);
        runOut();
        QVERIFY(c->alarmShowing());
        QCOMPARE(c->alarm().note, note);
        QCOMPARE(services.runs.size(), failure.isEmpty() ? 0 : 1);
    }

    // Not with Shutdown, which powers off instead of the alarm; and not from a file that others may
    // change.
    void command_onlyWhenTheAlarmSounds_onlyFromATrustedFile()
    {
        TQuickTaskInfo tea = task(QStringLiteral("Tea"), 5);
        tea.Command = QStringLiteral("touch done");
        tea.Popup = false;
        writeSettings({tea});
        c->startTask(0, {false, true});
        runOut();
        QCOMPARE(services.shutdowns, 1);
        QVERIFY(services.runs.isEmpty());

        // Without a dialog, a command that cannot start is said in a notification.
        services.runFailure = QStringLiteral("there is no such program");
        c->startTask(0);
        runOut();
        QCOMPARE(services.runs.size(), 1);
        QCOMPARE(services.notes, QStringList{QStringLiteral("Could not run \"touch\": there is no such program")});

#ifdef Q_OS_UNIX
        // Others may write the file: the command stays in the task, and is never run.
        QFile ini(app(QStringLiteral("brevimo.ini")));
        QVERIFY(ini.setPermissions(ini.permissions() | QFileDevice::WriteGroup));
        files->settings.LoadINI();
        QVERIFY(!files->settings.commandTrust().trusted);
        QCOMPARE(files->settings.commandTrust().reason, QStringLiteral("Other users may change the settings file."));
        QCOMPARE(files->settings.tasks().value(0).Command, QStringLiteral("touch done"));
        c->startTask(0);
        runOut();
        QCOMPARE(services.runs.size(), 1);

        // Another user's file, writable by no one else: never run either. Only root can give it away.
        if (geteuid() == 0) {
            QVERIFY(ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
            QCOMPARE(::chown(QFile::encodeName(ini.fileName()).constData(), 65534, 65534), 0);
            files->settings.LoadINI();
            QCOMPARE(files->settings.commandTrust().reason,
                     QStringLiteral("The settings file belongs to another user."));
            c->startTask(0);
            runOut();
            QCOMPARE(services.runs.size(), 1);
            QCOMPARE(::chown(QFile::encodeName(ini.fileName()).constData(), 0, 0), 0);
        }
#endif
    }
};

QTEST_GUILESS_MAIN(TestAlarmCountdown)
#include "TestAlarmCountdown.moc"
