#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeSoundHost.h"
#include "sound/SoundPlayer.h"
#include "sound/SoundStage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Three timers' players on one stage, with the fake audio library: which sound plays after each step.
class TestSoundStage : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString alarm, start;
    FakeAudioLibrary audio;
    SoundStage stage;
    FakeSoundHost hosts[3];
    std::unique_ptr<SoundPlayer> players[3];

    bool playing(quint32 handle) const { return audio.streams.value(handle).playing; }
    // Which timers' alarms sound now, as a string of their numbers.
    QString soundingAlarms() const
    {
        QString sounding;
        for (int i = 0; i < 3; ++i)
            for (auto it = audio.streams.cbegin(); it != audio.streams.cend(); ++it)
                if (it->playing && it->path == alarm && players[i] && it.key() == players[i]->channels().sound_alarm)
                    sounding += QString::number(i);
        return sounding;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        alarm = dir.filePath(QStringLiteral("alarm.wav"));
        start = dir.filePath(QStringLiteral("start.wav"));
        for (const QString& name : {alarm, start}) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }
    void init()
    {
        audio = FakeAudioLibrary();
        QVERIFY(audio.init(44100));
        for (int i = 0; i < 3; ++i) {
            hosts[i] = FakeSoundHost();
            players[i] = std::make_unique<SoundPlayer>(audio, hosts[i], &stage);
        }
    }
    void cleanup()
    {
        for (auto& p : players)
            p.reset();
    }

    // Alarms of timers 0, 1 and 2 begin in that order; then the acknowledgements come in the order
    // given, and after each the alarms that sound are those listed.
    void alarms_theLatestWaitingSounds_data()
    {
        QTest::addColumn<QString>("acknowledged");
        QTest::addColumn<QStringList>("sounding");
        QTest::addRow("latest first") << "210" << QStringList{"1", "0", ""};
        QTest::addRow("earliest first") << "012" << QStringList{"2", "2", ""};
        QTest::addRow("the middle one first") << "120" << QStringList{"2", "0", ""};
    }
    void alarms_theLatestWaitingSounds()
    {
        QFETCH(QString, acknowledged);
        QFETCH(QStringList, sounding);
        for (int i = 0; i < 3; ++i) {
            players[i]->playAlarm(alarm, true, true);
            QCOMPARE(soundingAlarms(), QString::number(i)); // the later one sounds alone
        }
        for (int step = 0; step < 3; ++step) {
            players[acknowledged[step].digitValue()]->alarmAcknowledged();
            QCOMPARE(soundingAlarms(), sounding[step]);
        }
    }

    void anAlarm_takesTheSoundFromOtherTimers_startSoundsWaitForIt()
    {
        players[1]->playOpeningSound(start, false);
        const quint32 taken = players[1]->channels().sound_start;
        QVERIFY(playing(taken));
        players[0]->playAlarm(alarm, true, true);
        QVERIFY(!playing(taken));
        QCOMPARE(players[1]->channels().sound_start, 0u);
        // Another timer's start sound does not silence the alarm: it is not played at all.
        QCOMPARE(players[2]->PlaySoundFile(start, false, false), 0u);
        QCOMPARE(soundingAlarms(), QStringLiteral("0"));
        // The alarm's own timer starts again: its sound takes over.
        QVERIFY(players[0]->PlaySoundFile(start, false, false) != 0u);
        players[0]->alarmAcknowledged();
        QVERIFY(players[2]->PlaySoundFile(start, false, false) != 0u);
    }

    void aPlayerThatGoes_withItsAlarmSounding_letsTheWaitingOneSound()
    {
        players[0]->playAlarm(alarm, true, true);
        players[1]->playAlarm(alarm, true, true);
        players[1].reset();
        QCOMPARE(soundingAlarms(), QStringLiteral("0"));
    }

    // The audio library is the program's: one failure to start it is one box, whichever timer met it
    // first, until it has started again.
    void initFailure_isShownOnce_forEveryTimer()
    {
        FakeAudioLibrary broken;
        broken.initWorks = false;
        FakeSoundHost brokenHosts[3];
        SoundStage shared;
        std::unique_ptr<SoundPlayer> timers[3];
        for (int i = 0; i < 3; ++i)
            timers[i] = std::make_unique<SoundPlayer>(broken, brokenHosts[i], &shared);
        auto boxes = [&] {
            QStringList all;
            for (const FakeSoundHost& host : brokenHosts)
                all << host.audioErrors;
            return all;
        };
        for (int i = 0; i < 3; ++i)
            timers[i]->InitAudio();
        // The next sounds try again, and fail again.
        timers[1]->PlaySoundFile(start, false, false);
        timers[1]->PlaySoundFile(start, false, false);
        QCOMPARE(broken.initCount, 4);
        QCOMPARE(boxes(), QStringList{"Error initializing audio! (Error code: 23)"});
        QCOMPARE(brokenHosts[0].audioErrors.size(), 1); // over the window of the timer that met it

        broken.initWorks = true;
        timers[2]->InitAudio();
        broken.initWorks = false;
        timers[2]->InitAudio(); // a new failure after a start is shown again
        timers[0]->InitAudio();
        QCOMPARE(boxes().size(), 2);
        QCOMPARE(brokenHosts[2].audioErrors.size(), 1);
    }

    void anAlarmTakesTheSound_theTimerThatYieldedCallsNothingOnItsFreedSound()
    {
        players[0]->playOpeningSound(start, true);
        const quint32 back = players[0]->channels().sound_back;
        players[1]->playAlarm(alarm, true, true);
        QVERIFY(!audio.streams.contains(back));
        QCOMPARE(players[0]->channels().sound_handle, 0u); // the status bar shows nothing playing
        audio.calls.clear();
        QCOMPARE(players[0]->playStatus(), QString());
        players[0]->StopSound();
        QVERIFY2(!audio.calls.contains(QStringLiteral("stop %1").arg(back)), qPrintable(audio.calls.join(", ")));
    }
};

QTEST_GUILESS_MAIN(TestSoundStage)
#include "TestSoundStage.moc"
