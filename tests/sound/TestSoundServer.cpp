#include "fakes/FakeSoundHost.h"
#include "fakes/Files.h"
#include "fakes/PulseServer.h"
#include "fakes/Threads.h"
#include "sound/SdlAudio.h"
#include "sound/SoundPlayer.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The player over the real audio facade, played into a PulseAudio server of the test's own; what
// reached the listener is read from the sinks' monitors. Timing bounds are generous: the evidence is
// the recording, not the clock.
class TestSoundServer : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    PulseServer server;
    std::unique_ptr<SdlAudio> audio;
    FakeSoundHost host;
    // Holds on to the facade, the host and the channels, so it must be destroyed before the facade
    // is.
    std::unique_ptr<SoundPlayer> player;

    // Writes the file on every call, so a name used again in another row gets that row's rate and
    // channel count.
    QString tone(const QString& name, int rate, int channelCount, double hz, double seconds)
    {
        const QString path = dir.filePath(name);
        writeTone(path, rate, channelCount, hz, seconds);
        return path;
    }
    static bool audioThreadRuns() { return threadRuns("SDLAudioP"); }

private slots:
    void initTestCase() { QVERIFY(server.start(QStringLiteral("speakers"))); }

    void init()
    {
        // Each test begins with one sink, the default, whatever the last one did to them.
        server.removeSink(QStringLiteral("headset"));
        if (!server.hasSink(QStringLiteral("speakers")))
            QVERIFY(server.addSink(QStringLiteral("speakers")));
        QVERIFY(server.setDefaultSink(QStringLiteral("speakers")));
        host = FakeSoundHost();
        audio = std::make_unique<SdlAudio>();
        player = std::make_unique<SoundPlayer>(*audio, host);
        player->InitAudio();
        QCOMPARE(host.audioErrors, QStringList());
    }
    void cleanup()
    {
        player.reset();
        audio.reset();
    }

    void idle_noStreamAndNoAudioThread()
    {
        MonitorRecorder speakers;
        QVERIFY(speakers.start(server, QStringLiteral("speakers")));
        QTRY_COMPARE_WITH_TIMEOUT(server.playbackStreams(), 0, 10000); // the start-up check holds nothing
        QVERIFY(!audioThreadRuns());

        QVERIFY(player->PlaySoundFile(tone("short.wav", 44100, 2, 660, 0.4), false, false) != 0);
        QTRY_VERIFY_WITH_TIMEOUT(speakers.hears(660, 0.2), 10000);
        QVERIFY(audioThreadRuns());
        // Well before the two idle seconds after which the device used to be closed.
        QTRY_VERIFY_WITH_TIMEOUT(speakers.silentTail() > 0.8, 10000);
        QCOMPARE(server.playbackStreams(), 0);
        QVERIFY(!audioThreadRuns());
    }

    void soundAfterIdlePause_playsAtItsOwnSpeed_data()
    {
        QTest::addColumn<int>("firstRate");
        QTest::addColumn<int>("firstChannels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channelCount");
        QTest::addRow("22050 Hz mono after 44100 Hz stereo") << 44100 << 2 << 22050 << 1;
        QTest::addRow("44100 Hz stereo after 22050 Hz mono") << 22050 << 1 << 44100 << 2;
        QTest::addRow("48000 Hz mono after 11025 Hz mono") << 11025 << 1 << 48000 << 1;
    }
    void soundAfterIdlePause_playsAtItsOwnSpeed()
    {
        QFETCH(int, firstRate);
        QFETCH(int, firstChannels);
        QFETCH(int, rate);
        QFETCH(int, channelCount);
        constexpr double kSeconds = 1.0;
        MonitorRecorder speakers;
        QVERIFY(speakers.start(server, QStringLiteral("speakers")));
        QVERIFY(player->PlaySoundFile(tone("first.wav", firstRate, firstChannels, 330, 0.4), false, false));
        QTRY_VERIFY_WITH_TIMEOUT(speakers.hears(330, 0.2), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(speakers.silentTail() > 2.3, 15000); // more than two idle seconds

        const qsizetype mark = speakers.size();
        QVERIFY(player->PlaySoundFile(tone("alarm.wav", rate, channelCount, 880, kSeconds), false, false) != 0);
        QTRY_VERIFY_WITH_TIMEOUT(speakers.soundSeconds(mark) > 0.2 && speakers.silentTail(mark) > 0.5, 15000);
        const double heard = speakers.soundSeconds(mark);
        QVERIFY2(std::abs(heard - kSeconds) <= 0.05 * kSeconds, qPrintable(QString::number(heard)));
        QVERIFY(speakers.hears(880, 0.8 * kSeconds, mark)); // not an octave up
    }

    void lostSink_nextSoundPlaysOnTheNewDefault_data()
    {
        QTest::addColumn<bool>("newSinkFirst");
        // The server moves the stream to the new default sink.
        QTest::addRow("another sink becomes the default, then the old one goes") << true;
        // The stream dies with its sink: the device is lost for good.
        QTest::addRow("the only sink goes, then another comes") << false;
    }
    void lostSink_nextSoundPlaysOnTheNewDefault()
    {
        QFETCH(bool, newSinkFirst);
        MonitorRecorder speakers;
        QVERIFY(speakers.start(server, QStringLiteral("speakers")));
        player->playOpeningSound(tone("back.wav", 44100, 2, 220, 3.0), true);
        QVERIFY(player->channels().sound_back != 0);
        QTRY_VERIFY_WITH_TIMEOUT(speakers.hears(220, 0.3), 10000);

        if (newSinkFirst) {
            QVERIFY(server.addSink(QStringLiteral("headset")));
            QVERIFY(server.setDefaultSink(QStringLiteral("headset")));
            QVERIFY(server.removeSink(QStringLiteral("speakers")));
        } else {
            QVERIFY(server.removeSink(QStringLiteral("speakers")));
            QVERIFY(server.addSink(QStringLiteral("headset")));
            QVERIFY(server.setDefaultSink(QStringLiteral("headset")));
        }
        MonitorRecorder headset;
        QVERIFY(headset.start(server, QStringLiteral("headset")));
        // The background follows, at the latest when the tick asks for its status.
        QTRY_VERIFY_WITH_TIMEOUT(
            !player->GetPlayStatus(player->channels().sound_back).isEmpty() && headset.hears(220, 0.3), 10000);
        const qsizetype mark = headset.size();

        // The alarm is heard while it waits to be acknowledged.
        player->playAlarm(tone("alarm.wav", 44100, 2, 880, 0.5), true, true);
        QVERIFY(player->channels().sound_alarm != 0);
        QVERIFY(player->alarmWaiting());
        QTRY_VERIFY_WITH_TIMEOUT(headset.hears(880, 0.3, mark), 10000);
        QVERIFY(!player->playStatus().isEmpty());
        player->alarmAcknowledged();

        // And the sound after it too.
        const qsizetype next = headset.size();
        QVERIFY(player->PlaySoundFile(tone("start.wav", 44100, 2, 440, 0.5), false, false));
        QTRY_VERIFY_WITH_TIMEOUT(headset.hears(440, 0.3, next), 10000);
    }

    void soundThatDoesNotStart_isNotShownAsPlaying_data()
    {
        QTest::addColumn<bool>("noSink");
        QTest::addColumn<QString>("file");
        const QByteArray ogg = readFile(qEnvironmentVariable("BREVIMO_TEST_DATA") + QStringLiteral("/sound/tone.ogg"));
        const QString truncated = dir.filePath(QStringLiteral("half.ogg"));
        writeFile(truncated, ogg.left(4800));
        QTest::addRow("no sink to open the device on") << true << tone("alarm.wav", 44100, 2, 880, 0.5);
        QTest::addRow("decoder refuses the file") << false << truncated;
    }
    void soundThatDoesNotStart_isNotShownAsPlaying()
    {
        QFETCH(bool, noSink);
        QFETCH(QString, file);
        MonitorRecorder speakers;
        QVERIFY(speakers.start(server, QStringLiteral("speakers")));
        if (noSink)
            QVERIFY(server.removeSink(QStringLiteral("speakers")));
        const qsizetype mark = speakers.size();

        player->playAlarm(file, true, true);
        QCOMPARE(player->channels().sound_alarm, 0u);
        QVERIFY(player->alarmWaiting()); // seen, if not heard
        QCOMPARE(player->channels().sound_handle, 0u);
        QCOMPARE(player->playStatus(), QString());
        if (!noSink) {
            // Half a second of what the listener hears while the alarm waits.
            QTRY_VERIFY_WITH_TIMEOUT(speakers.size() - mark > MonitorRecorder::kRate / 2, 10000);
            QVERIFY2(speakers.peak(mark) < MonitorRecorder::kLoud, qPrintable(QString::number(speakers.peak(mark))));
        }
        player->alarmAcknowledged();

        // Once there is somewhere to play again, the next sound plays.
        if (noSink) {
            QVERIFY(server.addSink(QStringLiteral("speakers")));
            QVERIFY(server.setDefaultSink(QStringLiteral("speakers")));
        }
        MonitorRecorder again;
        QVERIFY(again.start(server, QStringLiteral("speakers")));
        QVERIFY(player->PlaySoundFile(tone("start.wav", 44100, 2, 440, 0.5), false, false));
        QTRY_VERIFY_WITH_TIMEOUT(again.hears(440, 0.3), 10000);
    }

    void cleanupTestCase() { server.stop(); }
};

// No widgets are used here, so an application without a GUI is enough to run the event loop for
// the waits.
QTEST_GUILESS_MAIN(TestSoundServer)
#include "TestSoundServer.moc"
