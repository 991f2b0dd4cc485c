/*
 * Runs the whole program against a mock notification daemon and checks what its expiry and warning
 * notifications offer, and what a click on them does to the countdown. Main starts a private bus
 * and points the process at it before the application exists; the cases reach that bus through one
 * shared pointer. A typical case sets the daemon's capabilities, starts the program, moves the
 * fake clock to the expiry and waits for the notification's id. It then emits the daemon's signals
 * by hand and reads the dialog, the countdown and the log of calls.
 */
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "fakes/DBusMock.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeClock.h"
#include "fakes/Files.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Set by main before the cases run, and not owned here: the bus lives on main's stack.
PrivateBus* g_bus = nullptr;
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

// The expiry notification's buttons: the real program, its notifier talking to python-dbusmock's
// notification daemon on a private session bus, which emits ActionInvoked and NotificationClosed
// as a desktop does when the user clicks.
class TestAlarmNotification : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    FakeAudioLibrary audio;
    FakeClock clock;
    std::unique_ptr<Program> program;

    // The daemon's capabilities from now on, as GetCapabilities answers them.
    void capabilities(const QString& list)
    {
        // The mock runs the last argument as Python, so the list must be written as a Python
        // literal, such as ['body', 'actions'].
        QVERIFY(g_bus->addMethod(kNotifications, kPath, kNotifications, QStringLiteral("GetCapabilities"), QString(),
                                 QStringLiteral("as"), QStringLiteral("ret = %1").arg(list)));
    }
    // Callers note the size of this log first and look only at what was added, so that calls from
    // earlier cases don't count.
    QList<QVariantList> calls(const char* method) const
    {
        return g_bus->calls(kNotifications, kPath, QLatin1String(method));
    }
    void emitSignal(const QString& name, const QString& signature, const QVariantList& arguments)
    {
        // The mock's own interface takes the request and sends the signal out in the daemon's
        // name; its reply shows only that the signal was emitted, not that the program has handled
        // it.
        QDBusInterface mock(kNotifications, kPath, QStringLiteral("org.freedesktop.DBus.Mock"), g_bus->connection());
        QCOMPARE(mock.call(QStringLiteral("EmitSignal"), kNotifications, name, signature, arguments).type(),
                 QDBusMessage::ReplyMessage);
    }
    void startProgram(const QByteArray& ini = {})
    {
        QVERIFY(writeFile(dir->filePath(QStringLiteral("brevimo.ini")), ini));
        Program::Options options;
        options.paths = AppPaths::inFolder(dir->path());
        options.tray = false;
        options.clock = &clock;
        program = std::make_unique<Program>(audio, options);
        program->window().show();
    }
    Countdown& countdown() { return program->countdown(); }
    QDialog* dialog() const { return program->alarmHost().alarmDialog(); }
    // A titled countdown rings; returns the id of its notification once the daemon has shown it.
    uint ring()
    {
        // A result of 0 stands for each failure: the countdown did not start, no id came within
        // five seconds, or the dialog is not open. Callers must check for it before they use the
        // id.
        if (!countdown().start(15, QStringLiteral("Tea")))
            return 0;
        clock.advance(countdown().msLeft());
        if (!QTest::qWaitFor([this] { return program->notifier().shownId() != 0; }, 5000))
            return 0;
        return dialog() ? program->notifier().shownId() : 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(g_bus->startTemplate(QStringLiteral("notification_daemon"), kNotifications, "--session"));
        // Takes an id and answers nothing; it is here so that the withdrawals can be counted.
        QVERIFY(g_bus->addMethod(kNotifications, kPath, kNotifications, QStringLiteral("CloseNotification"),
                                 QStringLiteral("u"), QString(), QString()));
        Dialogs::setAnswererForTesting([](const Dialogs::Message&) {});
    }
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        // The files need only exist, since the audio library is a fake; one letter is enough
        // content.
        for (const char* name : {"start.wav", "alarm.wav", "back.wav", "warn.wav"})
            QVERIFY(writeFile(dir->filePath(QLatin1String(name)), "x"));
        audio = FakeAudioLibrary();
        clock.reset();
        // Set again for each case, because one case takes the actions away and the daemon outlives
        // it.
        capabilities(QStringLiteral("['body', 'actions']"));
    }
    void cleanup()
    {
        // The program goes first, as its settings and sounds are in the folder.
        program.reset();
        dir.reset();
    }

    // Either button does what the dialog's does, and closes the dialog; the default action still
    // only brings the window forward.
    void buttons_doWhatTheDialogsDo_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("snoozed");
        QTest::addRow("Snooze") << "snooze" << true;
        QTest::addRow("Stop") << "stop" << false;
    }
    void buttons_doWhatTheDialogsDo()
    {
        QFETCH(QString, action);
        QFETCH(bool, snoozed);
        startProgram();
        const qsizetype before = calls("Notify").size();
        const uint id = ring();
        QVERIFY(id != 0);
        const QList<QVariantList> notified = calls("Notify").mid(before);
        QCOMPARE(notified.size(), 1);
        // Argument 5 of Notify is the flat list of actions, a key followed by its label: three
        // pairs here, the default one labelled with the notification's title.
        QCOMPARE(notified[0][5].toStringList(),
                 (QStringList{"default", "Warning", "snooze", "Snooze", "stop", "Stop"}));

        emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {id, QStringLiteral("default")});
        // Nothing visible marks that the dialog stayed, so the case gives the signal time to
        // arrive before it looks.
        QTest::qWait(200);
        QVERIFY(dialog());
        QVERIFY(countdown().alarmShowing());

        const qsizetype closedBefore = calls("CloseNotification").size();
        emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {id, action});
        QTRY_VERIFY(!dialog());
        QVERIFY(!countdown().alarmShowing());
        QCOMPARE(countdown().running(), snoozed ? CountdownKind::Snooze : CountdownKind::None);
        QCOMPARE(countdown().state(), snoozed ? CountdownState::Counting : CountdownState::Idle);
        // One more withdrawal than before: the button's own work closes the notification once, not
        // twice.
        QTRY_COMPARE(calls("CloseNotification").size(), closedBefore + 1);
    }

    // Closed by the user, or expired: nothing changes.
    void closedNotification_changesNothing()
    {
        startProgram();
        const uint id = ring();
        QVERIFY(id != 0);
        // In the notification protocol 1 means expired and 2 means dismissed by the user.
        for (uint reason : {1u, 2u})
            emitSignal(QStringLiteral("NotificationClosed"), QStringLiteral("uu"), {id, reason});
        QTest::qWait(200);
        QVERIFY(dialog());
        QVERIFY(countdown().alarmShowing());
        // Another notification's button is not this alarm's.
        emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {id + 1000, QStringLiteral("snooze")});
        QTest::qWait(200);
        QVERIFY(countdown().alarmShowing());
    }

    void daemonWithoutActions_getsNoButtons()
    {
        capabilities(QStringLiteral("['body']"));
        startProgram();
        const qsizetype before = calls("Notify").size();
        QVERIFY(ring() != 0);
        // Reading with value() gives an empty list if no call was logged, so the comparison fails
        // instead of reading past the end.
        QCOMPARE(calls("Notify").mid(before).value(0).value(5).toStringList(), (QStringList{"default", "Warning"}));
    }

    // Its sound ends by itself: the dialog and the notification stay.
    void soundEndsByItself_theNotificationStays()
    {
        startProgram("[Alarm]\nStopAfter=1\n");
        const qsizetype closedBefore = calls("CloseNotification").size();
        QVERIFY(ring() != 0);
        // One second more than the one minute that StopAfter allows.
        clock.advance(61000);
        QTest::qWait(200);
        QVERIFY(dialog());
        QCOMPARE(calls("CloseNotification").size(), closedBefore);
        QVERIFY(program->notifier().shownId() != 0);
    }

    // The warning before the end: the countdown's title and the time left.
    void warning_notifiesTheTitleAndTheTimeLeft()
    {
        startProgram("[Alarm]\nWarnBefore=1\n");
        const qsizetype before = calls("Notify").size();
        QVERIFY(countdown().start(120, QStringLiteral("Soup")));
        // Half of the 120 seconds, which leaves the one minute of WarnBefore.
        clock.advance(60000);
        QTRY_COMPARE(calls("Notify").size(), before + 1);
        const QVariantList warning = calls("Notify").constLast();
        QCOMPARE(warning[3].toString(), QStringLiteral("Soup"));
        QCOMPARE(warning[4].toString(), QStringLiteral("1 minute left"));
        // A warning has nothing to snooze or stop, so it gets the default action alone, although
        // this daemon supports buttons.
        QCOMPARE(warning[5].toStringList(), (QStringList{"default", "Soup"}));
        QCOMPARE(audio.effects.size(), 1);
        QCOMPARE(audio.effects[0].path, dir->filePath(QStringLiteral("warn.wav")));
    }
};

int main(int argc, char** argv)
{
    PrivateBus bus;
    if (!bus.start())
        qFatal("no dbus-daemon");
    // Must be set before anything in the process opens the session bus, because Qt reads the
    // address when it first connects.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    g_bus = &bus;
    TApplication app(argc, argv);
    TestAlarmNotification test;
    const int result = QTest::qExec(&test, argc, argv);
    bus.stop();
    return result;
}
#include "TestAlarmNotification.moc"
