/*
 * Drives the sound player against a fake library that logs calls as text and a fake host that
 * collects error messages. The player works on both members by reference: a test flips a switch
 * such as initWorks or playWorks and the next player call sees it. Both are replaced before each
 * test and data row, so stream handles start again at 1 and the expected logs can name them. Two
 * rules recur: an alarm waits for acknowledgement even when its sound cannot play, and StopSound
 * frees nothing after the player's own last library call failed.
 */
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeSoundHost.h"
#include "fakes/Files.h"
#include "fakes/Unreadable.h"
#include "sound/SoundPlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The sound player over a fake audio library that records every call.
class TestSoundPlayer : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString sound;
    FakeAudioLibrary audio;
    FakeSoundHost host;

    // The player is built straight into the caller's variable and sees later changes to audio and
    // host, as the tests that switch initWorks after creating it require.
    SoundPlayer makePlayer() { return SoundPlayer(audio, host); }

private slots:
    void initTestCase()
    {
        // The file stays empty; the player needs a file it can open, and the fake plays it
        // whatever it holds.
        sound = dir.path() + QStringLiteral("/bell.wav");
        QFile f(sound);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    void init()
    {
        audio = FakeAudioLibrary();
        host = FakeSoundHost();
    }

    void initAudio_failures_data()
    {
        QTest::addColumn<bool>("version");
        QTest::addColumn<bool>("initWorks");
        QTest::addColumn<QStringList>("audioErrors");
        QTest::addColumn<QStringList>("fatalErrors");
        QTest::addRow("works") << true << true << QStringList() << QStringList();
        QTest::addRow("no device") << true << false << QStringList{"Error initializing audio! (Error code: 23)"}
                                   << QStringList();
        // A wrong library version ends the start before the device is tried, hence no audio error
        // and an initCount of 0 even though initWorks is true.
        QTest::addRow("wrong version") << false << true << QStringList()
                                       << QStringList{"An incorrect version of BASS.DLL was loaded"};
    }
    void initAudio_failures()
    {
        QFETCH(bool, version);
        QFETCH(bool, initWorks);
        QFETCH(QStringList, audioErrors);
        QFETCH(QStringList, fatalErrors);
        audio.version = version;
        audio.initWorks = initWorks;
        makePlayer().InitAudio();
        QCOMPARE(host.audioErrors, audioErrors);
        QCOMPARE(host.fatalErrors, fatalErrors);
        QCOMPARE(audio.initCount, version ? 1 : 0);
    }

    void showAudioError_keepsTheCodesSign()
    {
        // Printed as an unsigned 32-bit number, -1 would read 4294967295.
        audio.error = -1;
        makePlayer().ShowAudioError(QStringLiteral("Oops"));
        QCOMPARE(host.audioErrors, QStringList{"Oops (Error code: -1)"});
    }

    // An alarm is acknowledged at once, as its dialog is when the user answers it straight away.
    void playSoundFile_flags_data()
    {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<QStringList>("calls");
        // Only the alarm rows end with "stop 1" and "free 1", because acknowledging does nothing
        // while no alarm waits.
        QTest::addRow("once") << false << false << QStringList{"create bell.wav once", "play 1"};
        QTest::addRow("loop") << true << false << QStringList{"create bell.wav loop", "play 1"};
        QTest::addRow("alarm loops too") << false << true
                                         << QStringList{"create bell.wav loop", "play 1", "stop 1", "free 1"};
        QTest::addRow("loop and alarm") << true << true
                                        << QStringList{"create bell.wav loop", "play 1", "stop 1", "free 1"};
    }
    void playSoundFile_flags()
    {
        QFETCH(bool, loop);
        QFETCH(bool, alarm);
        QFETCH(QStringList, calls);
        SoundPlayer player = makePlayer();
        player.InitAudio();
        // Drops the start-up calls, so that the first 8 entries are StopSound's: a stop and a free
        // for each of 4 fields.
        audio.calls.clear();
        const quint32 channel = player.PlaySoundFile(sound, loop, alarm);
        QCOMPARE(channel, 1u);
        QCOMPARE(player.channels().sound_handle, 1u);
        QCOMPARE(player.alarmWaiting(), alarm);
        player.alarmAcknowledged();
        // StopSound's calls on the four empty fields come first.
        QCOMPARE(audio.calls.mid(8), calls);
        QVERIFY(!player.alarmWaiting());
        // A sound that still exists must free itself at its end, since no acknowledgement will do
        // it; an alarm's stream is already gone by now.
        QCOMPARE(audio.streams.value(1).autoFree || !audio.streams.contains(1), true);
    }

    void playSoundFile_missingFile_changesNothing()
    {
        SoundPlayer player = makePlayer();
        player.InitAudio();
        player.playOpeningSound(sound, true);
        audio.calls.clear();
        // A copy, so the comparison below is with the values from before the calls and not with
        // the player's live fields.
        const TChannels before = player.channels();
        QVERIFY(before.sound_back != 0u);
        // An empty name, a missing file and a folder are all turned down before anything is
        // stopped, so the library sees no call and the background survives.
        QCOMPARE(player.PlaySoundFile(QString(), false, false), 0u);
        QCOMPARE(player.PlaySoundFile(dir.path() + QStringLiteral("/none.wav"), true, false), 0u);
        QCOMPARE(player.PlaySoundFile(dir.path(), false, false), 0u);
        QVERIFY(audio.calls.isEmpty());
        QCOMPARE(player.channels().sound_back, before.sound_back);
        QVERIFY(audio.streams.value(before.sound_back).playing); // the background plays on
        QVERIFY(!player.alarmWaiting());
    }

    void playSoundFile_missingAlarm_stillWaits_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addRow("empty name") << QString();
        QTest::addRow("missing file") << dir.path() + QStringLiteral("/none.wav");
        QTest::addRow("folder") << dir.path();
    }
    void playSoundFile_missingAlarm_stillWaits()
    {
        QFETCH(QString, file);
        SoundPlayer player = makePlayer();
        player.InitAudio();
        player.playOpeningSound(sound, true);
        const quint32 back = player.channels().sound_back;
        QVERIFY(back != 0u);
        audio.calls.clear();
        // Unlike a plain sound, an alarm with an unusable file does stop what played and begins to
        // wait; the 0 says only that no sound came.
        QCOMPARE(player.PlaySoundFile(file, false, true), 0u);
        QVERIFY(player.alarmWaiting());
        player.alarmAcknowledged();
        QVERIFY(!player.alarmWaiting());
        // As for a file that cannot be opened: what played is stopped, nothing new is created.
        QVERIFY(!audio.streams.contains(back));
        QCOMPARE(audio.calls.filter(QStringLiteral("create")), QStringList());
        QCOMPARE(player.channels().sound_back + player.channels().sound_handle, 0u);
    }

    void playSoundFile_refusedToPlay_notShownAsPlaying_data()
    {
        QTest::addColumn<bool>("alarm");
        QTest::addRow("once") << false;
        QTest::addRow("waiting alarm") << true;
    }
    void playSoundFile_refusedToPlay_notShownAsPlaying()
    {
        QFETCH(bool, alarm);
        SoundPlayer player = makePlayer();
        player.InitAudio();
        // The stream is created but its play call fails, so the player has a handle it must free
        // rather than keep.
        audio.playWorks = false;
        QCOMPARE(player.PlaySoundFile(sound, false, alarm), 0u);
        QCOMPARE(player.channels().sound_handle, 0u);
        QVERIFY(audio.streams.isEmpty()); // the stream that did not start is freed
        QCOMPARE(player.alarmWaiting(), alarm);
        QCOMPARE(player.playStatus(), QString());
    }

    void playSoundFile_whileAlarmWaits_soundsTakeOver_oneAcknowledgementForBoth()
    {
        SoundPlayer player = makePlayer();
        player.InitAudio();
        const quint32 alarm = player.PlaySoundFile(sound, true, true);
        QVERIFY(player.alarmWaiting());
        QVERIFY(audio.streams.contains(alarm));

        // Another alarm while the first waits sounds again, and waits with it.
        const quint32 again = player.PlaySoundFile(sound, true, true);
        QVERIFY(again != 0u && again != alarm);
        QVERIFY(!audio.streams.contains(alarm));
        QVERIFY(player.alarmWaiting());

        // A countdown's sound takes over from the alarm's, and plays on when the alarm is acknowledged.
        const quint32 start = player.PlaySoundFile(sound, false, false);
        QVERIFY(audio.streams.contains(start));
        QVERIFY(!audio.streams.contains(again));
        QVERIFY(player.alarmWaiting());
        audio.calls.clear();
        player.alarmAcknowledged();
        QVERIFY(!player.alarmWaiting());
        QVERIFY(audio.streams.contains(start));
        QCOMPARE(player.channels().sound_handle, start);
        // Nothing is asked of the library for the freed alarm, so the next sound ends this one.
        QVERIFY(audio.calls.isEmpty());
        // Starting a sound first stops the old one, which skips the freeing after a failed call of
        // this player; a stop on the dead alarm handle would have left start playing here.
        player.PlaySoundFile(sound, false, false);
        QVERIFY(!audio.streams.contains(start));
    }

    void alarm_acknowledged_stopsItsSound_once()
    {
        SoundPlayer player = makePlayer();
        player.InitAudio();
        const quint32 alarm = player.PlaySoundFile(sound, true, true);
        player.alarmAcknowledged();
        QVERIFY(!player.alarmWaiting());
        QVERIFY(!audio.streams.contains(alarm));
        audio.calls.clear();
        player.alarmAcknowledged(); // nothing waits: nothing happens
        QVERIFY(audio.calls.isEmpty());
        QVERIFY(!player.alarmWaiting());
    }

    void initFailure_isShownOnce_untilAudioStarts()
    {
        SoundPlayer player = makePlayer();
        audio.initWorks = false;
        player.InitAudio();
        player.PlaySoundFile(sound, false, false);
        player.PlaySoundFile(sound, true, false); // tries again, fails again: no second box
        // InitAudio makes the first try, and the two sounds together make only one more.
        QCOMPARE(audio.initCount, 2);
        QCOMPARE(host.audioErrors.size(), 1);
        audio.initWorks = true;
        // A successful start ends the silence about failures, so the failure after it brings the
        // second message.
        player.PlaySoundFile(sound, false, false);
        audio.initWorks = false;
        player.InitAudio(); // a new failure after a start is shown again
        QCOMPARE(host.audioErrors.size(), 2);
    }

    // Start-up found no device; a sound while there is still none plays nothing, and once the device
    // is back the next sound starts audio again and plays.
    void playSoundFile_notInitialised_triesAgainFirst()
    {
        SoundPlayer player = makePlayer();
        audio.initWorks = false;
        player.InitAudio();
        QCOMPARE(host.audioErrors.size(), 1);
        QCOMPARE(player.PlaySoundFile(sound, false, false), 0u);
        audio.initWorks = true;
        QCOMPARE(player.PlaySoundFile(sound, false, false), 1u);
        // InitAudio's failed try and the one that succeeds for the last sound make 2; the sound in
        // between added none.
        QCOMPARE(audio.initCount, 2);
        QVERIFY(audio.streams.value(1).playing);
    }

    void playSoundFile_unplayable_alarmStillWaits_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::addRow("unreadableFile") << true;
        QTest::addRow("no device") << false;
    }
    void playSoundFile_unplayable_alarmStillWaits()
    {
        QFETCH(bool, unreadable);
        QString file = sound;
        // Holds the file unreadable to the end of the test; in the other row it stays empty.
        std::optional<Unreadable> locked;
        if (unreadable) {
            file = dir.path() + QStringLiteral("/locked.wav");
            QVERIFY(writeFile(file, QByteArray(64, '\0')));
            locked.emplace(file);
        }
        SoundPlayer player = makePlayer();
        // Each row has one cause of failure: audio starts when the file is unreadable, and fails
        // when the file is good.
        audio.initWorks = unreadable;
        player.InitAudio();
        QCOMPARE(player.PlaySoundFile(file, false, true), 0u);
        QVERIFY(player.alarmWaiting());
        QCOMPARE(player.channels().sound_handle, 0u);
        QVERIFY(audio.streams.isEmpty());
        // The single error in the no-device row was shown by InitAudio; the sound adds no second
        // one.
        QCOMPARE(host.audioErrors.size(), unreadable ? 0 : 1); // a file that cannot be read is no audio error
    }

    // Each sound sits in its own field and in sound_handle; the fields are freed in the order alarm,
    // start, background, sound_handle.
    void stopSound_freesAllFour_unlessLastCallFailed_data()
    {
        QTest::addColumn<int>("kind"); // 0 start, 1 background, 2 alarm
        QTest::addColumn<QStringList>("calls");
        // With handle 1 in sound_start and sound_handle, the order alarm, start, background,
        // sound_handle reads 0, 1, 0, 1; empty fields are still stopped and freed, as 0.
        QTest::addRow("start") << 0 << QStringList{"stop 0", "free 0", "stop 1", "free 1",
                                                   "stop 0", "free 0", "stop 1", "free 1"};
        QTest::addRow("background") << 1 << QStringList{"stop 0", "free 0", "stop 0", "free 0",
                                                        "stop 1", "free 1", "stop 1", "free 1"};
        QTest::addRow("alarm") << 2 << QStringList{"stop 1", "free 1", "stop 0", "free 0",
                                                   "stop 0", "free 0", "stop 1", "free 1"};
    }
    void stopSound_freesAllFour_unlessLastCallFailed()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, calls);
        SoundPlayer player = makePlayer();
        player.InitAudio();
        auto play = [&] {
            if (kind == 2)
                player.playAlarm(sound, true, false);
            else
                player.playOpeningSound(sound, kind == 1);
        };
        auto sum = [&] {
            const TChannels& c = player.channels();
            return c.sound_handle + c.sound_alarm + c.sound_start + c.sound_back;
        };
        play();
        // Handle 1 counted twice: in its own field and in sound_handle.
        QCOMPARE(sum(), 2u);
        audio.calls.clear();
        player.StopSound();
        QCOMPARE(audio.calls, calls);
        QCOMPARE(sum(), 0u);
        QVERIFY(audio.streams.isEmpty());

        play();
        QVERIFY(sum() != 0u);
        QCOMPARE(player.GetPlayStatus(4711), QString()); // its last call fails: a stream that never was
        audio.calls.clear();
        // After the failed status call StopSound only clears the fields: no stop or free reaches
        // the library, yet the sum is 0 all the same.
        player.StopSound();
        QVERIFY(audio.calls.isEmpty());
        QCOMPARE(sum(), 0u);
    }

    void stopSound_anotherTimersFailedCall_doesNotKeepItFromFreeing()
    {
        SoundPlayer player = makePlayer();
        FakeSoundHost otherHost;
        // Both players share one library and so its single error code; each must go by its own
        // last call, or the idle player's failures would make this one skip freeing its
        // background.
        SoundPlayer other(audio, otherHost);
        player.InitAudio();
        player.playOpeningSound(sound, true);
        const quint32 back = player.channels().sound_back;
        QVERIFY(audio.streams.value(back).playing);
        other.StopSound(); // a timer with nothing to stop: its calls on 0 fail, the library says so
        QVERIFY(audio.errorCode() != IAudioLibrary::kOk);
        player.StopSound();
        QVERIFY(!audio.streams.contains(back));
    }

    void getPlayStatus_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QString>("status");
        const qint64 s = FakeAudioLibrary::kBytesPerSecond;
        QTest::addRow("67 of 205 s") << 205 * s << 67 * s << "Playing[00:01:07/00:03:25]";
        // Lengths round up while positions round half to even: 2.1 s becomes 3, 2.5 becomes 2, 3.5
        // becomes 4. Multiplying before dividing matters, as 21 / 10 alone is 2 in integers.
        QTest::addRow("length 2.1 s rounds up") << s * 21 / 10 << qint64(0) << "Playing[00:00:00/00:00:03]";
        QTest::addRow("position 2.5 s to even") << 10 * s << s * 25 / 10 << "Playing[00:00:02/00:00:10]";
        QTest::addRow("position 3.5 s to even") << 10 * s << s * 35 / 10 << "Playing[00:00:04/00:00:10]";
        QTest::addRow("position 2.6 s") << 10 * s << s * 26 / 10 << "Playing[00:00:03/00:00:10]";
        QTest::addRow("zero length") << qint64(0) << qint64(0) << "";
        // 90000 s is 25 hours, and the hours run on past 24 instead of wrapping.
        QTest::addRow("day-long") << 90000 * s << 3600 * s << "Playing[01:00:00/25:00:00]";
    }
    void getPlayStatus()
    {
        QFETCH(qint64, length);
        QFETCH(qint64, position);
        QFETCH(QString, status);
        SoundPlayer player = makePlayer();
        player.InitAudio();
        // Made through the library directly, so the player never stored this handle; GetPlayStatus
        // works from the one it is given.
        const quint32 h = audio.streamCreateFile(sound, false, true);
        audio.streams[h].length = length;
        audio.streams[h].position = position;
        audio.calls.clear();
        QCOMPARE(player.GetPlayStatus(h), status);
        QCOMPARE(audio.calls.first(), QStringLiteral("length %1").arg(h)); // length is asked first
    }

    void getPlayStatus_zeroOrFreedChannel_isEmpty()
    {
        SoundPlayer player = makePlayer();
        player.InitAudio();
        audio.calls.clear();
        // Handle 0 stands for no channel and is answered without asking the library.
        QCOMPARE(player.GetPlayStatus(0), QString());
        QVERIFY(audio.calls.isEmpty());
        const quint32 h = audio.streamCreateFile(sound, false, true);
        // Ends the stream, after which the handle is stale and the status must come back empty
        // instead of showing the last position.
        audio.finish(h);
        QCOMPARE(player.GetPlayStatus(h), QString());
    }
};

// No window system is needed, since errors go to the fake host instead of to dialogs.
QTEST_GUILESS_MAIN(TestSoundPlayer)
#include "TestSoundPlayer.moc"
