#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "countdown/Countdown.h"
#include "fakes/FakeClock.h"
#include "fakes/Files.h"
#include "fakes/PulseServer.h"
#include "sound/SdlAudio.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

// The real window's alarm, played into a PulseAudio server of the test's own and heard at the
// sink's monitor.
class TestAlarmOutput : public QObject
{
    Q_OBJECT

    PulseServer server;
    QTemporaryDir dir;
    QString appPath; // the program's folder, as AppPath has it

    // Expires a plain countdown in a new window with this alarm sound (none: the settings' own); the
    // number of alarm dialogs it showed.
    int expire(const QString& alarmSound, const std::function<void()>& whileOpen)
    {
        QFile::remove(appPath + QStringLiteral("brevimo.ini"));
        if (!alarmSound.isNull() &&
            !writeFile(appPath + QStringLiteral("brevimo.ini"), "[Sound]\nAlarm=" + alarmSound.toUtf8() + '\n'))
            qFatal("no settings file");
        auto audio = std::make_unique<SdlAudio>();
        FakeClock clock;
        Program::Options options;
        options.paths = AppPaths::inFolder(dir.path());
        options.clock = &clock;
        Program program(*audio, options);
        int dialogs = 0;
        program.alarmHost().setAlarmDialogRunnerForTesting([&](QDialog&) {
            ++dialogs;
            whileOpen();
        });
        if (!program.countdown().start(1))
            qFatal("no countdown");
        clock.advance(1000);
        return dialogs;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.start(QStringLiteral("speakers")));
        appPath = AppPaths::inFolder(dir.path()).AppPath;
        Dialogs::setAnswererForTesting([](const Dialogs::Message& m) { QFAIL(qPrintable(m.text)); });
    }
    void init()
    {
        QFile::remove(appPath + QStringLiteral("alarm.wav"));
        QVERIFY(QFile::copy(qEnvironmentVariable("BREVIMO_BIN_DIR") + QStringLiteral("/alarm.wav"),
                            appPath + QStringLiteral("alarm.wav")));
    }

    void alarm_isHeard()
    {
        MonitorRecorder speakers;
        QVERIFY(speakers.start(server, QStringLiteral("speakers")));
        const qsizetype mark = speakers.size();
        const int dialogs = expire(QString(), [&] {
            QTRY_VERIFY_WITH_TIMEOUT(speakers.soundSeconds(mark) > 0.5, 10000);
            QVERIFY(speakers.peak(mark) > 8000);
        });
        QCOMPARE(dialogs, 1);
        QTRY_COMPARE_WITH_TIMEOUT(server.playbackStreams(), 0, 10000); // silenced with the dialog
    }

    // The alarm cannot be heard, but it is seen, and at once.
    void alarm_withoutASoundFile_stillShowsTheDialog_data()
    {
        QTest::addColumn<QString>("sound");
        const QString pipe = dir.path() + QStringLiteral("/pipe.wav");
        QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        QTest::addRow("missing, and no default either") << QStringLiteral("none.wav");
        QTest::addRow("named pipe") << pipe;
        QTest::addRow("device") << QStringLiteral("/dev/null");
    }
    void alarm_withoutASoundFile_stillShowsTheDialog()
    {
        QFETCH(QString, sound);
        QFile::remove(appPath + QStringLiteral("alarm.wav"));
        MonitorRecorder speakers;
        QVERIFY(speakers.start(server, QStringLiteral("speakers")));
        QElapsedTimer t;
        t.start();
        qint64 shownAfter = -1;
        qsizetype recorded = 0;
        int loudest = -1;
        const int dialogs = expire(sound, [&] {
            shownAfter = t.elapsed();
            // Listened to for half a second while the dialog is open: an alarm that plays is heard by then.
            const qsizetype mark = speakers.size();
            QTest::qWait(500);
            recorded = speakers.size() - mark;
            loudest = speakers.peak(mark);
        });
        QCOMPARE(dialogs, 1);
        QVERIFY2(shownAfter < 3000, qPrintable(QString::number(shownAfter)));
        QVERIFY2(recorded > MonitorRecorder::kRate / 4, qPrintable(QString::number(recorded)));
        QCOMPARE(loudest, 0);
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestAlarmOutput test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestAlarmOutput.moc"
