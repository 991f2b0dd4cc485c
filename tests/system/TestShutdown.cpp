/*
 * Drives power-off requests over a private D-Bus against a mocked logind and checks the result
 * each kind of answer leads to. The early tests call ShutdownSystem directly, going from no bus,
 * to a bus without the service, to a service that accepts or refuses. The last two run the whole
 * program on a fake clock, let a quick timer expire with the shutdown box checked, and look at the
 * alarm, the dialog and the display. The bus is shared and Qt Test runs the slots in their
 * declared order, so the order matters: the bus started by one test serves those after it.
 */
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "fakes/DBusMock.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeClock.h"
#include "system/Shutdown.h"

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

    // Each entry holds the arguments of one recorded call, so {{false}} means a single call whose
    // one argument was false.
    QList<QVariantList> powerOffs() const { return bus.calls(logind, path, QStringLiteral("PowerOff")); }

    // The program's folder, with the two sounds an expiry may ask for; its paths in options.
    static bool useProgramFolder(const QTemporaryDir& dir, Program::Options& options)
    {
        options.paths = AppPaths::inFolder(dir.path());
        // Opening for writing creates the files, and they stay empty: the tests that use them play
        // through FakeAudioLibrary.
        for (const char* name : {"start.wav", "alarm.wav"}) {
            QFile f(options.paths.AppPath + QLatin1String(name));
            if (!f.open(QIODevice::WriteOnly))
                return false;
        }
        return true;
    }

    // The request answers later, never from inside the call.
    static PowerOffResult requestPowerOff()
    {
        // The callback holds a reference to this local. Both failures below end in qFatal, which
        // aborts the process, so no late answer can write to it after the function has returned.
        std::optional<PowerOffResult> answer;
        ShutdownSystem([&answer](PowerOffResult result) { answer = result; });
        if (answer.has_value())
            qFatal("answered from inside the call");
        if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 30000))
            qFatal("no answer");
        return *answer;
    }
    // Puts a PowerOff of its own in place of the template's. The code is Python run inside the
    // mock, and an exception it raises goes back to the caller as a D-Bus error.
    void denyPowerOff(const QString& code)
    {
        QVERIFY(bus.addMethod(logind, path, QStringLiteral("org.freedesktop.login1.Manager"),
                              QStringLiteral("PowerOff"), QStringLiteral("b"), QString(), code));
    }

private slots:
    // Nothing listens at this address, so the connection itself fails. It needs no bus and comes
    // before the one that later tests share.
    void noBus_noService()
    {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/brevimo-test-bus");
        QCOMPARE(requestPowerOff(), PowerOffResult::NoService);
    }

    // The bus runs, but the logind mock has not been started on it yet; that happens in the next
    // test, so this one must stay ahead of it.
    void serviceUnknown_noService()
    {
        QVERIFY(bus.start());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address.toUtf8());
        QCOMPARE(requestPowerOff(), PowerOffResult::NoService);
    }

    void powerOff_calledOnce_notInteractive()
    {
        QVERIFY(bus.startTemplate(QStringLiteral("logind"), logind, "--system"));
        QCOMPARE(requestPowerOff(), PowerOffResult::Accepted);
        QCOMPARE(powerOffs(), (QList<QVariantList>{{false}}));
    }

    // A lock reads as what, who, why, mode, user id and process id. For a refusal to count as
    // Inhibited, the lock must cover shutdown and be in block mode: 'shutdown:sleep' with 'block'
    // does, while 'sleep' alone or mode 'delay' leaves it at NotPermitted.
    void refusals_sayWhy_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("inhibitors"); // what ListInhibitors answers, as Python
        QTest::addColumn<PowerOffResult>("result");
        const QString denied = QStringLiteral("raise dbus.exceptions.DBusException('Interactive authentication "
                                              "required.', name='org.freedesktop.DBus.Error.%1')");
        const QString backup = QStringLiteral("ret = [('shutdown:sleep', 'Backup', 'Copying', 'block', 1000, 42)]");
        QTest::addRow("access denied") << denied.arg(QLatin1String("AccessDenied")) << "ret = []"
                                       << PowerOffResult::NotPermitted;
        QTest::addRow("authorization needed")
            << denied.arg(QLatin1String("InteractiveAuthorizationRequired"))
            << "ret = [('sleep', 'Player', 'Film', 'block', 1000, 7)]" << PowerOffResult::NotPermitted;
        QTest::addRow("blocked by an inhibitor")
            << denied.arg(QLatin1String("AccessDenied")) << backup << PowerOffResult::Inhibited;
        QTest::addRow("delay lock is no block")
            << denied.arg(QLatin1String("AccessDenied"))
            << "ret = [('shutdown', 'Backup', 'Copying', 'delay', 1000, 42)]" << PowerOffResult::NotPermitted;
        // The blocking lock is present in this row and the next, yet the result follows the error:
        // a lock explains a refusal, not a missing reply or another failure.
        QTest::addRow("no reply") << denied.arg(QLatin1String("NoReply")) << backup << PowerOffResult::NoAnswer;
        QTest::addRow("other") << denied.arg(QLatin1String("Failed")) << backup << PowerOffResult::Failed;
    }
    void refusals_sayWhy()
    {
        QFETCH(QString, error);
        QFETCH(QString, inhibitors);
        QFETCH(PowerOffResult, result);
        denyPowerOff(error);
        // The reply signature stands for an array of structs with four strings and two unsigned
        // numbers, matching the tuples in the rows.
        QVERIFY(bus.addMethod(logind, path, QStringLiteral("org.freedesktop.login1.Manager"),
                              QStringLiteral("ListInhibitors"), QString(), QStringLiteral("a(ssssuu)"), inhibitors));
        QCOMPARE(requestPowerOff(), result);
    }

    void expiringPresetWithShutdown_oneRequest_noAlarm_displayRed()
    {
        // A fresh mock drops the methods replaced by the refusal rows and the calls already
        // recorded, so the count of requests below starts from zero.
        bus.killTemplates();
        QVERIFY(bus.startTemplate(QStringLiteral("logind"), logind, "--system"));
        // polkit thinks for a while, then says yes
        QVERIFY(bus.addMethod(logind, path, QStringLiteral("org.freedesktop.login1.Manager"),
                              QStringLiteral("PowerOff"), QStringLiteral("b"), QString(),
                              QStringLiteral("import time; time.sleep(0.5)")));
        QTemporaryDir dir;
        Program::Options options;
        QVERIFY(useProgramFolder(dir, options));
        Dialogs::setAnswererForTesting([](const Dialogs::Message& m) { QFAIL(qPrintable(m.text)); });
        FakeAudioLibrary audio;
        FakeClock clock;
        // The program gets a pointer to the clock and a reference to the audio library. Both are
        // declared before it and so are destroyed after it.
        options.clock = &clock;
        Program program(audio, options);
        // The real request, watched: answered once the program has taken logind's answer.
        std::optional<PowerOffResult> answered;
        program.services().setPowerOffForTesting([&answered](std::function<void(PowerOffResult)> done) {
            ShutdownSystem([&answered, done = std::move(done)](PowerOffResult result) {
                // The program's own callback runs first. Once answered is set, whatever the
                // program does directly in that callback is done and the checks below can look at
                // it.
                done(result);
                answered = result;
            });
        });
        TMainForm& form = program.window();
        int alarms = 0;
        // Counts the dialogs instead of running them, as a modal one would hold up the test.
        program.alarmHost().setAlarmDialogRunnerForTesting([&](QDialog&) { ++alarms; });
        form.findChild<QCheckBox*>("chkAlarmShutdown")->setChecked(true);
        form.findChild<QRadioButton*>("grpQuickTimerItem0")->click();
        // Fifteen steps of a second bring the timer to its expiry; the sixteenth goes one past it,
        // where a repeated request would show up in the count.
        for (int i = 0; i < 16; ++i)
            clock.advance(1000);
        // From here real time passes while the fake clock stands still: the mock sleeps for half a
        // second before it accepts.
        QTRY_VERIFY_WITH_TIMEOUT(answered.has_value(), 30000);
        QCOMPARE(*answered, PowerOffResult::Accepted);
        QCOMPARE(powerOffs(), (QList<QVariantList>{{false}}));
        QCOMPARE(alarms, 0);
        QCOMPARE(audio.calls.filter(QStringLiteral("create alarm")).size(), 0);
        const QLabel* view = form.findChild<QLabel*>("pnlView");
        // The colour is looked up by the label's own foreground role, which need not be the
        // default one.
        QCOMPARE(view->palette().color(view->foregroundRole()), QColor(255, 0, 0));
    }

    void refusedPowerOff_alarmAndDialogWithALine_windowNotBlocked()
    {
        bus.killTemplates();
        // The delay of 1.5 seconds is longer than the one second allowed for the expiry below, so
        // an expiry that waited for the answer would fail the check.
        QVERIFY(bus.startTemplate(QStringLiteral("logind"), logind, "--system"));
        // polkit thinks for a while, then says no
        denyPowerOff(QStringLiteral("import time; time.sleep(1.5); raise dbus.exceptions.DBusException('Denied', "
                                    "name='org.freedesktop.DBus.Error.AccessDenied')"));
        QTemporaryDir dir;
        Program::Options options;
        QVERIFY(useProgramFolder(dir, options));
        FakeAudioLibrary audio;
        FakeClock clock;
        options.clock = &clock;
        Program program(audio, options);
        QStringList shown;
        // Keeps the text of each dialog and returns at once, as if the user had closed it.
        program.alarmHost().setAlarmDialogRunnerForTesting(
            [&](QDialog& dialog) { shown << dialog.findChild<QLabel*>(QStringLiteral("lblContent"))->text(); });
        program.window().findChild<QCheckBox*>("chkAlarmShutdown")->setChecked(true);
        program.window().findChild<QRadioButton*>("grpQuickTimerItem0")->click();
        QElapsedTimer waited;
        waited.start();
        for (int i = 0; i < 15; ++i)
            clock.advance(1000);
        QVERIFY(waited.elapsed() < 1000); // the expiry did not wait for polkit
        // The refusal is still on its way, so the alarm must not have appeared yet.
        QVERIFY(shown.isEmpty());
        // The wait runs the event loop, which lets the refusal arrive and the held-back alarm come
        // up.
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 15000);
        // The usual text stays on the first line, and the reason for NotPermitted follows on a
        // second.
        QCOMPARE(shown[0],
                 QStringLiteral("Timer Expires!\nThe power-off was refused: this user may not power off the machine."));
        QCOMPARE(audio.calls.filter(QStringLiteral("create alarm.wav loop")).size(), 1);
        // The refused request is not sent again.
        QCOMPARE(powerOffs().size(), 1);
    }

    // Runs after the last test, also when some have failed, so the private bus does not outlive
    // them.
    void cleanupTestCase() { bus.stop(); }
};

// A main of its own, because the tests that open the program's window run under TApplication. It
// is created before the test object and so outlives it and the bus it holds.
int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestShutdown test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestShutdown.moc"
