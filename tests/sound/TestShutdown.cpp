/*
 * Sends the power-off request to a mocked logind and checks the answer that comes back, then
 * drives the whole program to a timer expiry that asks for power-off. The tests share one private
 * bus and depend on running in declaration order: first no bus, then a bus without logind, then a
 * working mock, then one that refuses. The last two tests start a fresh mock, so the PowerOff
 * calls they count are their own.
 */
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "fakes/DBusMock.h"
#include "fakes/FakeAudioLibrary.h"
#include "sound/Shutdown.h"

#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>

#include <optional>

// Power-off through systemd-logind, against python-dbusmock's logind template on a private bus.
class TestShutdown : public QObject
{
    Q_OBJECT

    PrivateBus bus;
    const QString logind = QStringLiteral("org.freedesktop.login1");
    const QString path = QStringLiteral("/org/freedesktop/login1");

    // One argument list per recorded call, so comparing with {{false}} checks count and argument
    // together: one call, and its boolean was false.
    QList<QVariantList> powerOffs() const { return bus.calls(logind, path, QStringLiteral("PowerOff")); }

    // The program's folder, with the two sounds an expiry may ask for.
    static bool useProgramFolder(const QTemporaryDir& dir)
    {
        AppPath = dir.path() + QLatin1Char('/');
        AppName = QStringLiteral("brevimo");
        // Empty files are enough for the fake audio library, but they must exist: without
        // alarm.wav the player would create no stream, and the later search for "create alarm.wav
        // loop" would find nothing.
        for (const char* name : {"start.wav", "alarm.wav"}) {
            QFile f(AppPath + QLatin1String(name));
            if (!f.open(QIODevice::WriteOnly))
                return false;
        }
        return true;
    }

    // The request answers later, never from inside the call.
    static bool requestPowerOff()
    {
        std::optional<bool> answer;
        ShutdownSystem(12, [&answer](bool accepted) { answer = accepted; });
        if (answer.has_value())
            qFatal("answered from inside the call");
        // Waiting runs the event loop, which delivers the answer; a timeout aborts the program, so
        // the callback cannot write to the local answer after it has gone.
        if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 30000))
            qFatal("no answer");
        return *answer;
    }
    void denyPowerOff(const QString& code)
    {
        // Replaces the mock's PowerOff with one that runs the given Python code; the replacement
        // lasts until the templates are killed.
        QVERIFY(bus.addMethod(logind, path, QStringLiteral("org.freedesktop.login1.Manager"),
                              QStringLiteral("PowerOff"), QStringLiteral("b"), QString(), code));
    }

private slots:
    void noBus_refused()
    {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/brevimo-test-bus");
        QVERIFY(!requestPowerOff());
    }

    void serviceUnknown_refused()
    {
        QVERIFY(bus.start());
        // The address set here stays in force for the tests that follow.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address.toUtf8());
        QVERIFY(!requestPowerOff());
    }

    void powerOff_calledOnce_notInteractive()
    {
        QVERIFY(bus.startTemplate(QStringLiteral("logind"), logind, "--system"));
        QVERIFY(requestPowerOff());
        QCOMPARE(powerOffs(), (QList<QVariantList>{{false}}));
    }

    void accessDenied_refused()
    {
        // Works on the mock left running by the previous test, so this test cannot run alone.
        denyPowerOff(QStringLiteral("raise dbus.exceptions.DBusException('Interactive authentication "
                                    "required.', name='org.freedesktop.DBus.Error.AccessDenied')"));
        QVERIFY(!requestPowerOff());
    }

    void expiringPresetWithShutdown_oneRequest_noAlarm_displayRed()
    {
        // Restarting the mock drops the raising PowerOff and the calls recorded so far; the count
        // of one below relies on that.
        bus.killTemplates();
        QVERIFY(bus.startTemplate(QStringLiteral("logind"), logind, "--system"));
        // polkit thinks for a while, then says yes
        QVERIFY(bus.addMethod(logind, path, QStringLiteral("org.freedesktop.login1.Manager"),
                              QStringLiteral("PowerOff"), QStringLiteral("b"), QString(),
                              QStringLiteral("import time; time.sleep(0.5)")));
        QTemporaryDir dir;
        QVERIFY(useProgramFolder(dir));
        Dialogs::setAnswererForTesting([](const Dialogs::Message& m) { QFAIL(qPrintable(m.text)); });
        FakeAudioLibrary audio;
        Program program(audio);
        // The real request, watched: answered once the program has taken logind's answer.
        std::optional<bool> answered;
        program.services().setPowerOffForTesting([&answered](std::uint32_t flags, std::function<void(bool)> done) {
            ShutdownSystem(flags, [&answered, done = std::move(done)](bool accepted) {
                // The program handles the answer before answered is set, so once the wait below
                // ends the display already shows the outcome.
                done(accepted);
                answered = accepted;
            });
        });
        TMainForm& form = program.window();
        int alarms = 0;
        program.alarmHost().setAlarmDialogRunnerForTesting([&](QDialog&) { ++alarms; });
        form.findChild<QCheckBox*>("chkAlarmShutdown")->setChecked(true);
        form.findChild<QRadioButton*>("grpQuickTimerItem0")->click();
        // The next test expires within 15 ticks, so the sixteenth comes after the expiry and would
        // reveal a second request.
        for (int i = 0; i < 16; ++i)
            program.controller().timerTimer(Sender::Timer);
        QTRY_VERIFY_WITH_TIMEOUT(answered.has_value(), 30000);
        QVERIFY(*answered);
        QCOMPARE(powerOffs(), (QList<QVariantList>{{false}}));
        QCOMPARE(alarms, 0);
        QCOMPARE(audio.calls.filter(QStringLiteral("create alarm")).size(), 0);
        const QLabel* view = form.findChild<QLabel*>("pnlView");
        QCOMPARE(view->palette().color(view->foregroundRole()), QColor(255, 0, 0));
    }

    void refusedPowerOff_alarmAndDialogWithALine_windowNotBlocked()
    {
        bus.killTemplates();
        QVERIFY(bus.startTemplate(QStringLiteral("logind"), logind, "--system"));
        // polkit thinks for a while, then says no
        denyPowerOff(QStringLiteral("import time; time.sleep(1.5); raise dbus.exceptions.DBusException('Denied', "
                                    "name='org.freedesktop.DBus.Error.AccessDenied')"));
        QTemporaryDir dir;
        QVERIFY(useProgramFolder(dir));
        FakeAudioLibrary audio;
        Program program(audio);
        QStringList shown;
        program.alarmHost().setAlarmDialogRunnerForTesting(
            [&](QDialog& dialog) { shown << dialog.findChild<QLabel*>(QStringLiteral("lblContent"))->text(); });
        program.window().findChild<QCheckBox*>("chkAlarmShutdown")->setChecked(true);
        program.window().findChild<QRadioButton*>("grpQuickTimerItem0")->click();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 15; ++i)
            program.controller().timerTimer(Sender::Timer);
        // The mock sleeps for 1.5 s, so an expiry that blocked on the answer could not finish in
        // under 1000 ms.
        QVERIFY(clock.elapsed() < 1000); // the expiry did not wait for polkit
        QVERIFY(shown.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 15000);
        QCOMPARE(shown[0], QStringLiteral("Timer Expires!\nThe power-off was refused."));
        QCOMPARE(audio.calls.filter(QStringLiteral("create alarm.wav loop")).size(), 1);
        // The refusal leads to the alarm, not to a second request.
        QCOMPARE(powerOffs().size(), 1);
    }

    void cleanupTestCase() { bus.stop(); }
};

int main(int argc, char** argv)
{
    // The tests build real windows, so the program's own application object must exist before they
    // run.
    TApplication app(argc, argv);
    TestShutdown test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestShutdown.moc"
