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
    TChannels channels[3];
    std::unique_ptr<SoundPlayer> players[3];

    bool playing(quint32 handle) const { return audio.streams.value(handle).playing; }
    // Which timers' alarms sound now, as a string of their numbers.
    QString soundingAlarms() const
    {
        QString sounding;
        for (int i = 0; i < 3; ++i)
            for (auto it = audio.streams.cbegin(); it != audio.streams.cend(); ++it)
                if (it->playing && it->path == alarm && it.key() == channels[i].sound_alarm)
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
            hosts[i].keepAlarmOpen = true;
            channels[i] = TChannels();
            players[i] = std::make_unique<SoundPlayer>(audio, hosts[i], channels[i], &stage);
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
            channels[i].sound_alarm = players[i]->PlaySoundFile(alarm, true, true, QString());
            QCOMPARE(soundingAlarms(), QString::number(i)); // the later one sounds alone
        }
        for (int step = 0; step < 3; ++step) {
            hosts[acknowledged[step].digitValue()].answerAlarm();
            QCOMPARE(soundingAlarms(), sounding[step]);
        }
    }

    void anAlarm_takesTheSoundFromOtherTimers_startSoundsWaitForIt()
    {
        channels[1].sound_start = players[1]->PlaySoundFile(start, false, false, QString());
        QVERIFY(playing(channels[1].sound_start));
        const quint32 taken = channels[1].sound_start;
        channels[0].sound_alarm = players[0]->PlaySoundFile(alarm, true, true, QString());
        QVERIFY(!playing(taken));
        QCOMPARE(channels[1].sound_start, 0u);
        // Another timer's start sound does not silence the alarm: it is not played at all.
        QCOMPARE(players[2]->PlaySoundFile(start, false, false, QString()), 0u);
        QCOMPARE(soundingAlarms(), QStringLiteral("0"));
        // The alarm's own timer starts again: its sound takes over, as it always has.
        QVERIFY(players[0]->PlaySoundFile(start, false, false, QString()) != 0u);
        hosts[0].answerAlarm();
        QVERIFY(players[2]->PlaySoundFile(start, false, false, QString()) != 0u);
    }

    void aPlayerThatGoes_withItsAlarmSounding_letsTheWaitingOneSound()
    {
        channels[0].sound_alarm = players[0]->PlaySoundFile(alarm, true, true, QString());
        channels[1].sound_alarm = players[1]->PlaySoundFile(alarm, true, true, QString());
        players[1].reset();
        QCOMPARE(soundingAlarms(), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestSoundStage)
#include "TestSoundStage.moc"
