#include "common/AppPaths.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeSoundHost.h"
#include "fakes/Files.h"
#include "fakes/Unreadable.h"
#include "sound/AlarmDialog.h"
#include "sound/SoundPlayer.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The sound player over a fake audio library that records every call, and the alarm dialog.
class TestSoundPlayer : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString sound;
    FakeAudioLibrary audio;
    FakeSoundHost host;
    TChannels channels;

    SoundPlayer makePlayer() { return SoundPlayer(audio, host, channels); }

private slots:
    void initTestCase()
    {
        sound = dir.path() + QStringLiteral("/bell.wav");
        QFile f(sound);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    void init()
    {
        audio = FakeAudioLibrary();
        host = FakeSoundHost();
        channels = TChannels();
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
        audio.error = -1;
        makePlayer().ShowAudioError(QStringLiteral("Oops"));
        QCOMPARE(host.audioErrors, QStringList{"Oops (Error code: -1)"});
    }

    void playSoundFile_flags_data()
    {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<bool>("popup");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("dialog");
        QTest::addRow("once") << false << false << QStringList{"create bell.wav once", "play 1"} << false;
        QTest::addRow("loop") << true << false << QStringList{"create bell.wav loop", "play 1"} << false;
        QTest::addRow("popup loops too") << false << true
                                         << QStringList{"create bell.wav loop", "play 1", "stop 1", "free 1"} << true;
        QTest::addRow("loop and popup") << true << true
                                        << QStringList{"create bell.wav loop", "play 1", "stop 1", "free 1"} << true;
    }
    void playSoundFile_flags()
    {
        QFETCH(bool, loop);
        QFETCH(bool, popup);
        QFETCH(QStringList, calls);
        QFETCH(bool, dialog);
        SoundPlayer player = makePlayer();
        player.InitAudio();
        audio.calls.clear();
        const quint32 channel = player.PlaySoundFile(sound, loop, popup, QStringLiteral("Nap"));
        QCOMPARE(channel, 1u);
        QCOMPARE(channels.sound_handle, 1u);
        // StopSound's calls on the four empty fields come first.
        QCOMPARE(audio.calls.mid(8), calls);
        QCOMPARE(host.alarms, dialog ? QStringList{"Nap Timer Expires!"} : QStringList());
        QVERIFY(!player.AlarmShowing());
        QCOMPARE(audio.streams.value(1).autoFree || !audio.streams.contains(1), true);
    }

    void playSoundFile_missingFile_changesNothing()
    {
        SoundPlayer player = makePlayer();
        player.InitAudio();
        channels.sound_back = player.PlaySoundFile(sound, true, false, QString());
        audio.calls.clear();
        const TChannels before = channels;
        QCOMPARE(player.PlaySoundFile(QString(), false, false, QString()), 0u);
        QCOMPARE(player.PlaySoundFile(dir.path() + QStringLiteral("/none.wav"), true, false, QString()), 0u);
        QCOMPARE(player.PlaySoundFile(dir.path(), false, false, QString()), 0u);
        QVERIFY(audio.calls.isEmpty());
        QCOMPARE(channels.sound_back, before.sound_back);
        QVERIFY(audio.streams.value(before.sound_back).playing); // the background plays on
        QVERIFY(host.alarms.isEmpty());
    }

    void playSoundFile_missingAlarm_stillShowsTheDialog_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addRow("empty name") << QString();
        QTest::addRow("missing file") << dir.path() + QStringLiteral("/none.wav");
        QTest::addRow("folder") << dir.path();
    }
    void playSoundFile_missingAlarm_stillShowsTheDialog()
    {
        QFETCH(QString, file);
        SoundPlayer player = makePlayer();
        player.InitAudio();
        channels.sound_back = player.PlaySoundFile(sound, true, false, QString());
        const quint32 back = channels.sound_back;
        bool showing = false;
        host.whileAlarmOpen = [&] { showing = player.AlarmShowing(); };
        audio.calls.clear();
        QCOMPARE(player.PlaySoundFile(file, false, true, QStringLiteral("Tea")), 0u);
        QCOMPARE(host.alarms, QStringList{"Tea Timer Expires!"});
        QVERIFY(showing);
        QVERIFY(!player.AlarmShowing());
        // As for a file that cannot be opened: what played is stopped, nothing new is created.
        QVERIFY(!audio.streams.contains(back));
        QCOMPARE(audio.calls.filter(QStringLiteral("create")), QStringList());
        QCOMPARE(channels.sound_back + channels.sound_handle, 0u);
    }

    void playSoundFile_refusedToPlay_notShownAsPlaying_data()
    {
        QTest::addColumn<bool>("popup");
        QTest::addRow("once") << false;
        QTest::addRow("popup alarm") << true;
    }
    void playSoundFile_refusedToPlay_notShownAsPlaying()
    {
        QFETCH(bool, popup);
        SoundPlayer player = makePlayer();
        player.InitAudio();
        audio.playWorks = false;
        QString status = QStringLiteral("not asked");
        host.whileAlarmOpen = [&] { status = player.GetPlayStatus(channels.sound_handle); };
        QCOMPARE(player.PlaySoundFile(sound, false, popup, QString()), 0u);
        QCOMPARE(channels.sound_handle, 0u);
        QVERIFY(audio.streams.isEmpty()); // the stream that did not start is freed
        QCOMPARE(host.alarms.size(), popup ? 1 : 0);
        QCOMPARE(status, popup ? QString() : QStringLiteral("not asked"));
    }

    void playSoundFile_whileAlarmOpen_soundsTakeOver_noSecondDialog()
    {
        SoundPlayer player = makePlayer();
        player.InitAudio();
        int closed = 0;
        player.setAlarmClosedHandler([&closed] { ++closed; });
        host.keepAlarmOpen = true;
        const quint32 alarm = player.PlaySoundFile(sound, true, true, QString());
        QVERIFY(player.AlarmShowing());
        QVERIFY(audio.streams.contains(alarm));

        // Another alarm behind the open dialog sounds again, in the same dialog.
        const quint32 again = player.PlaySoundFile(sound, true, true, QStringLiteral("Tea"));
        QVERIFY(again != 0u && again != alarm);
        QVERIFY(!audio.streams.contains(alarm));
        QCOMPARE(host.alarms, QStringList{"Timer Expires!"});

        // A countdown's sound takes over from the alarm's, and plays on when the dialog closes.
        const quint32 start = player.PlaySoundFile(sound, false, false, QString());
        QVERIFY(audio.streams.contains(start));
        QVERIFY(!audio.streams.contains(again));
        QVERIFY(player.AlarmShowing());
        host.answerAlarm();
        QVERIFY(!player.AlarmShowing());
        QCOMPARE(closed, 1);
        QVERIFY(audio.streams.contains(start));
        QCOMPARE(channels.sound_handle, start);
    }

    void alarm_closedByTheProgram_stopsItsSound_andReportsOnce()
    {
        SoundPlayer player = makePlayer();
        player.InitAudio();
        int closed = 0;
        player.setAlarmClosedHandler([&closed] { ++closed; });
        host.keepAlarmOpen = true;
        const quint32 alarm = player.PlaySoundFile(sound, true, true, QString());
        player.closeAlarm();
        QVERIFY(!player.AlarmShowing());
        QVERIFY(!audio.streams.contains(alarm));
        QCOMPARE(closed, 1);
        player.closeAlarm(); // nothing open: nothing happens
        QCOMPARE(closed, 1);
    }

    void initFailure_isShownOnce_untilAudioStarts()
    {
        SoundPlayer player = makePlayer();
        audio.initWorks = false;
        player.InitAudio();
        player.PlaySoundFile(sound, false, false, QString());
        player.PlaySoundFile(sound, true, false, QString()); // tries again, fails again: no second box
        QCOMPARE(audio.initCount, 2);
        QCOMPARE(host.audioErrors.size(), 1);
        audio.initWorks = true;
        player.PlaySoundFile(sound, false, false, QString());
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
        QCOMPARE(player.PlaySoundFile(sound, false, false, QString()), 0u);
        audio.initWorks = true;
        QCOMPARE(player.PlaySoundFile(sound, false, false, QString()), 1u);
        QCOMPARE(audio.initCount, 2);
        QVERIFY(audio.streams.value(1).playing);
    }

    void playSoundFile_unplayable_stillShowsPopup_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::addRow("unreadableFile") << true;
        QTest::addRow("no device") << false;
    }
    void playSoundFile_unplayable_stillShowsPopup()
    {
        QFETCH(bool, unreadable);
        QString file = sound;
        std::optional<Unreadable> locked;
        if (unreadable) {
            file = dir.path() + QStringLiteral("/locked.wav");
            QVERIFY(writeFile(file, QByteArray(64, '\0')));
            locked.emplace(file);
        }
        SoundPlayer player = makePlayer();
        audio.initWorks = unreadable;
        player.InitAudio();
        QCOMPARE(player.PlaySoundFile(file, false, true, QString()), 0u);
        QCOMPARE(host.alarms.size(), 1);
        QCOMPARE(channels.sound_handle, 0u);
        QVERIFY(audio.streams.isEmpty());
        QCOMPARE(host.audioErrors.size(), unreadable ? 0 : 1); // a file that cannot be read is no audio error
    }

    void stopSound_freesAllFour_unlessLastCallFailed()
    {
        SoundPlayer player = makePlayer();
        player.InitAudio();
        channels = {4, 1, 2, 3};
        audio.calls.clear();
        player.StopSound();
        QCOMPARE(audio.calls,
                 (QStringList{"stop 1", "free 1", "stop 2", "free 2", "stop 3", "free 3", "stop 4", "free 4"}));
        QCOMPARE(channels.sound_handle + channels.sound_alarm + channels.sound_start + channels.sound_back, 0u);

        channels = {4, 1, 2, 3};
        audio.error = IAudioLibrary::kErrorHandle;
        audio.calls.clear();
        player.StopSound();
        QVERIFY(audio.calls.isEmpty());
        QCOMPARE(channels.sound_handle + channels.sound_alarm + channels.sound_start + channels.sound_back, 0u);
    }

    void getPlayStatus_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QString>("status");
        const qint64 s = FakeAudioLibrary::kBytesPerSecond;
        QTest::addRow("67 of 205 s") << 205 * s << 67 * s << "Playing[00:01:07/00:03:25]";
        QTest::addRow("length 2.1 s rounds up") << s * 21 / 10 << qint64(0) << "Playing[00:00:00/00:00:03]";
        QTest::addRow("position 2.5 s to even") << 10 * s << s * 25 / 10 << "Playing[00:00:02/00:00:10]";
        QTest::addRow("position 3.5 s to even") << 10 * s << s * 35 / 10 << "Playing[00:00:04/00:00:10]";
        QTest::addRow("position 2.6 s") << 10 * s << s * 26 / 10 << "Playing[00:00:03/00:00:10]";
        QTest::addRow("zero length") << qint64(0) << qint64(0) << "";
        QTest::addRow("day-long") << 90000 * s << 3600 * s << "Playing[01:00:00/25:00:00]";
    }
    void getPlayStatus()
    {
        QFETCH(qint64, length);
        QFETCH(qint64, position);
        QFETCH(QString, status);
        SoundPlayer player = makePlayer();
        player.InitAudio();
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
        QCOMPARE(player.GetPlayStatus(0), QString());
        QVERIFY(audio.calls.isEmpty());
        const quint32 h = audio.streamCreateFile(sound, false, true);
        audio.finish(h);
        QCOMPARE(player.GetPlayStatus(h), QString());
    }

    void alarmDialog_textsButtonAndFooter()
    {
        QWidget main;
        main.setWindowTitle(QStringLiteral("00:00:14 – Brevimo")); // a countdown runs behind the alarm
        QApplication::setApplicationDisplayName(QStringLiteral("Brevimo"));
        for (const auto& [caption, content] :
             {std::pair{QString(), QStringLiteral("Timer Expires!")},
              std::pair{QStringLiteral("Take a Nap"), QStringLiteral("Take a Nap Timer Expires!")}}) {
            TAlarmDialog dialog(&main, alarmContentText(caption));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Brevimo"));
            QCOMPARE(dialog.findChild<QLabel*>("lblTitle")->text(), QStringLiteral("Warning"));
            QCOMPARE(dialog.findChild<QLabel*>("lblContent")->text(), content);
            QCOMPARE(dialog.footerText(), QStringLiteral("Out: 00:00:00"));
            const auto buttons = dialog.findChildren<QPushButton*>();
            QCOMPARE(buttons.size(), 1);
            QVERIFY(buttons[0]->isDefault());
            dialog.dlgTaskAlarmTimer(3725999);
            QCOMPARE(dialog.footerText(), QStringLiteral("Out: 01:02:05"));
        }
    }

    void alarmDialog_footerCountsOnItsOwn()
    {
        TAlarmDialog dialog(nullptr, QString());
        dialog.show();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.footerText(), QStringLiteral("Out: 00:00:01"), 1500);
    }

    void alarmDialog_closesWithEscapeAndCloseBox()
    {
        QWidget main;
        {
            TAlarmDialog dialog(&main, QString());
            dialog.show();
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
        }
        {
            TAlarmDialog dialog(&main, QString());
            dialog.show();
            QVERIFY(dialog.close());
            QVERIFY(!dialog.isVisible());
        }
        {
            TAlarmDialog dialog(&main, QString());
            dialog.show();
            QTest::keyClick(&dialog, Qt::Key_Return);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
    }

    void alarmDialog_centredOnWindow_orOnScreenWhenMinimised()
    {
        QWidget main;
        main.setGeometry(50, 60, 542, 220);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        TAlarmDialog dialog(&main, QString());
        dialog.placeOver(&main);
        QVERIFY((dialog.frameGeometry().center() - main.frameGeometry().center()).manhattanLength() <= 2);

        main.setWindowState(Qt::WindowMinimized);
        dialog.placeOver(&main);
        const QPoint screen = main.screen()->availableGeometry().center();
        QVERIFY(screen != main.frameGeometry().center());
        QVERIFY((dialog.frameGeometry().center() - screen).manhattanLength() <= 2);
    }
};

QTEST_MAIN(TestSoundPlayer)
#include "TestSoundPlayer.moc"
