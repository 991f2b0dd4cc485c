/*
 * Checks snoozing and warnings at two levels. One table-driven case hands argument lists straight
 * to the parser inside the test process. The other cases drive a separately started program,
 * through further short runs of the same copy and through D-Bus calls on a private bus. That
 * running process, its settings file and its timers are shared between cases, so initTestCase()
 * has to succeed first, and init() brings the timers back to idle before each case and each data
 * row.
 */
#include "control/CommandLine.h"
#include "fakes/DBusMock.h"
#include "fakes/ProgramCopy.h"

#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

// The bus name and the interface differ only by the trailing 1; the program's own error names
// checked below extend the interface, not the bus name.
const QString kName = QStringLiteral("org.brevimo.Brevimo");
const QString kPath = QStringLiteral("/org/brevimo/Brevimo");
const QString kInterface = QStringLiteral("org.brevimo.Brevimo1");

using Run = ProgramRun;

} // namespace

// The snooze and the warning from outside: how the command line reads --snooze and --warn, and the
// real program on a private session bus, snoozed by later starts and by D-Bus.
class TestSnoozeCommand : public QObject
{
    Q_OBJECT

    ProgramCopy copy;
    PrivateBus bus;
    QProcess first;

    Run run(const QStringList& arguments) const { return copy.run(arguments, bus.address); }
    // Built and returned in one expression, because a QDBusInterface is a QObject and cannot be
    // copied or moved.
    QDBusInterface brevimo(const QString& path = kPath) const
    {
        return QDBusInterface(kName, path, kInterface, bus.connection());
    }
    // Asks the program anew on every call, so it can be polled. A failed read gives an invalid
    // QVariant, which toBool() turns into false and toUInt() into 0.
    QVariant property(const char* name, const QString& path = kPath) const { return brevimo(path).property(name); }
    // The extra arguments go before --status, which lets a caller name a timer. The result is
    // empty if the run printed nothing.
    QString status(const QStringList& more = {}) const
    {
        return run(more + QStringList{QStringLiteral("--status")}).out.trimmed();
    }
    // A countdown of a second rings in the first window.
    void ring(const QString& title)
    {
        // A failed check in here leaves only this helper; the calling case still goes on to its
        // next line.
        QCOMPARE(run({QStringLiteral("1s"), QStringLiteral("--title"), title}).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(property("AlarmShowing").toBool(), 10000);
    }

private slots:
    // In refused rows only the -1 is looked at. Elsewhere seconds 0 means no length was given,
    // warn -1 that no warning was given, and timer 0 that no timer was named.
    void commandLine_readsSnoozeAndWarn_data()
    {
        using Action = control::Command::Action;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action"); // -1: refused
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("warn");
        QTest::addColumn<int>("timer");
        QTest::addRow("snooze") << QStringList{"--snooze"} << int(Action::Snooze) << 0 << -1 << 0;
        QTest::addRow("snooze for a length") << QStringList{"--snooze", "10m"} << int(Action::Snooze) << 600 << -1 << 0;
        QTest::addRow("snooze=length") << QStringList{"--snooze=90s"} << int(Action::Snooze) << 90 << -1 << 0;
        QTest::addRow("length first") << QStringList{"1h", "--snooze"} << int(Action::Snooze) << 3600 << -1 << 0;
        // A bare number counts as minutes: 5 becomes 300 seconds.
        QTest::addRow("a timer's") << QStringList{"--timer", "2", "--snooze", "5"} << int(Action::Snooze) << 300 << -1
                                   << 2;
        QTest::addRow("bad length") << QStringList{"--snooze", "5x"} << -1 << 0 << -1 << 0;
        // A snooze takes up an existing alarm, so options that describe a new countdown (--task,
        // --title, --warn) are refused beside it.
        QTest::addRow("with a start") << QStringList{"--snooze", "--task", "Tea"} << -1 << 0 << -1 << 0;
        QTest::addRow("with a title") << QStringList{"--snooze", "--title", "Tea"} << -1 << 0 << -1 << 0;
        QTest::addRow("warn") << QStringList{"10m", "--warn", "2m"} << int(Action::Start) << 600 << 120 << 0;
        QTest::addRow("warn with a task")
            << QStringList{"--task", "Tea", "--warn", "30s"} << int(Action::StartTask) << 0 << 30 << 0;
        // 0 is a choice of its own, no warning for this start, and must stay distinct from the -1
        // of an absent option.
        QTest::addRow("no warning") << QStringList{"10m", "--warn", "0"} << int(Action::Start) << 600 << 0 << 0;
        QTest::addRow("warn alone") << QStringList{"--warn", "2m"} << -1 << 0 << -1 << 0;
        QTest::addRow("warn with snooze") << QStringList{"--snooze", "--warn", "2m"} << -1 << 0 << -1 << 0;
        QTest::addRow("bad warning") << QStringList{"10m", "--warn", "soon"} << -1 << 0 << -1 << 0;
    }
    void commandLine_readsSnoozeAndWarn()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(int, seconds);
        QFETCH(int, warn);
        QFETCH(int, timer);
        // The parser expects the program's name as the first argument, as in argv.
        const control::ParsedCommandLine parsed =
            control::parseCommandLine(QStringList{QStringLiteral("brevimo")} + arguments);
        if (action < 0) {
            QVERIFY(!parsed.problem.isEmpty());
            return;
        }
        QVERIFY2(parsed.problem.isEmpty(), qPrintable(parsed.problem.message()));
        QCOMPARE(int(parsed.command.action), action);
        QCOMPARE(parsed.command.seconds, seconds);
        QCOMPARE(parsed.command.warnSeconds, warn);
        QCOMPARE(parsed.command.timer, timer);
        // Reads as an implication: if the action is Snooze, no window may be wanted. Rows with
        // another action pass whatever wantsWindow() says.
        QVERIFY(!parsed.command.wantsWindow() || action != int(control::Command::Action::Snooze));
    }

    void initTestCase()
    {
        // Two minutes, the source of the 120 seconds expected wherever a snooze is given no
        // length.
        QVERIFY(copy.install("[Alarm]\nSnooze=2\n"));
        QVERIFY(bus.start());
        // The bus address exists only once the bus has started, and the environment must be set
        // before the process starts.
        first.setProcessEnvironment(ProgramCopy::onBus(bus.address));
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(copy.path(), {});
        QVERIFY(first.waitForStarted(5000));
        // waitForStarted() only tells that the process exists; the first "idle 0" shows that it
        // also answers on the bus.
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("idle 0"), 20000);
    }
    void cleanupTestCase()
    {
        // The program is ended while its bus is still there. SIGTERM only asks, hence the wait
        // before the bus stops.
        if (first.state() != QProcess::NotRunning) {
            ::kill(pid_t(first.processId()), SIGTERM);
            first.waitForFinished(5000);
        }
        bus.stop();
    }
    void init()
    {
        // Timer 2, once a case has opened it, and the first window: idle and without an alarm.
        for (const QString& timer : {QStringLiteral("2"), QStringLiteral("1")}) {
            // Empty means there is no such timer to clear. A showing alarm reads "idle 0 alarm",
            // which differs from "idle 0" and so is cleared too.
            const QString shown = status({QStringLiteral("--timer"), timer});
            if (!shown.isEmpty() && shown != QStringLiteral("idle 0"))
                QCOMPARE(run({QStringLiteral("--timer"), timer, QStringLiteral("--clear")}).exitCode, 0);
        }
    }

    void withoutAnAlarm_saysSo_andExitsOne()
    {
        const Run snooze = run({QStringLiteral("--snooze")});
        QCOMPARE(snooze.exitCode, 1);
        QCOMPARE(snooze.err, QStringLiteral("brevimo: No alarm is showing.\n"));
        QCOMPARE(run({QStringLiteral("--timer"), QStringLiteral("1"), QStringLiteral("--snooze")}).exitCode, 1);
        // The u suffix matters: 0u travels as an unsigned D-Bus integer, a plain 0 as a signed
        // one, which is another signature.
        const QDBusMessage reply = brevimo().call(QStringLiteral("Snooze"), 0u);
        QCOMPARE(reply.errorName(), QStringLiteral("org.brevimo.Brevimo1.Error.NoAlarm"));
        QCOMPARE(reply.errorMessage(), QStringLiteral("No alarm is showing."));
        QCOMPARE(status(), QStringLiteral("idle 0"));
    }

    void commandLine_snoozesTheShowingAlarm()
    {
        ring(QStringLiteral("Tea"));
        QCOMPARE(run({QStringLiteral("--snooze"), QStringLiteral("3s")}).exitCode, 0);
        // Checked without polling: the snooze must have taken effect by the time the command
        // exits.
        QVERIFY(!property("AlarmShowing").toBool());
        QCOMPARE(property("Length").toUInt(), 3u);
        QCOMPARE(property("Title").toString(), QStringLiteral("Tea (snoozed)"));
        QVERIFY2(status().startsWith(QStringLiteral("counting ")), qPrintable(status()));
        // The same alarm again, with its caption.
        QTRY_VERIFY_WITH_TIMEOUT(property("AlarmShowing").toBool(), 10000);
        QCOMPARE(status(), QStringLiteral("idle 0 alarm"));
        // Without a length, the snooze length of the options dialog.
        QCOMPARE(run({QStringLiteral("--snooze")}).exitCode, 0);
        // Snooze=2 from the settings file, 2 * 60 seconds. The countdown left running here is
        // cleared by the next init().
        QCOMPARE(property("Length").toUInt(), 120u);
    }

    // D-Bus: 0 for the snooze length; the root object finds the timer whose alarm shows, a timer's
    // own object snoozes its own.
    void dbus_snoozesTheTimerWhoseAlarmShows()
    {
        QDBusReply<QDBusObjectPath> opened =
            brevimo().call(QStringLiteral("NewTimer"), QVariantMap{{QStringLiteral("seconds"), 1u},
                                                                   {QStringLiteral("title"), QStringLiteral("Two")}});
        QVERIFY(opened.isValid());
        const QString second = opened.value().path();
        QTRY_VERIFY_WITH_TIMEOUT(property("AlarmShowing", second).toBool(), 10000);
        // The first timer has no alarm, so the call on the root object below succeeds only by
        // finding the second timer.
        QVERIFY(!property("AlarmShowing").toBool());
        QVERIFY(brevimo().call(QStringLiteral("Snooze"), 0u).type() == QDBusMessage::ReplyMessage);
        QVERIFY(!property("AlarmShowing", second).toBool());
        QCOMPARE(property("Length", second).toUInt(), 120u);
        QCOMPARE(property("State").toString(), QStringLiteral("idle"));

        // 360000 seconds are 100 hours. No alarm shows any more, yet the answer is InvalidArgs and
        // not NoAlarm: the length is checked before the alarm is looked for. The valid 5 seconds
        // below get as far as NoAlarm.
        const QDBusMessage tooLong = brevimo(second).call(QStringLiteral("Snooze"), 360000u);
        QCOMPARE(tooLong.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        const QDBusMessage none = brevimo(second).call(QStringLiteral("Snooze"), 5u);
        QCOMPARE(none.errorName(), QStringLiteral("org.brevimo.Brevimo1.Error.NoAlarm"));
        // Neither refused call touched the snooze that is already counting.
        QCOMPARE(property("Length", second).toUInt(), 120u);
        QCOMPARE(run({QStringLiteral("--timer"), QStringLiteral("2"), QStringLiteral("--clear")}).exitCode, 0);
    }

    void dbus_warnOption_isCheckedAndTaken()
    {
        // A warning of the wrong type refuses the whole call, so the timer stays idle instead of
        // starting without a warning.
        const QDBusMessage bad = brevimo().call(QStringLiteral("StartWithOptions"), 600u, QString(),
                                                QVariantMap{{QStringLiteral("warn"), QStringLiteral("soon")}});
        QCOMPARE(bad.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        QCOMPARE(property("State").toString(), QStringLiteral("idle"));
        const QDBusMessage good = brevimo().call(QStringLiteral("StartWithOptions"), 600u, QString(),
                                                 QVariantMap{{QStringLiteral("warn"), 120u}});
        QCOMPARE(good.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(property("Length").toUInt(), 600u);
        // Starts over the countdown that is still running: the length goes from 600 to 300
        // seconds.
        QCOMPARE(run({QStringLiteral("5m"), QStringLiteral("--warn"), QStringLiteral("1m")}).exitCode, 0);
        QCOMPARE(property("Length").toUInt(), 300u);
    }
};

QTEST_GUILESS_MAIN(TestSnoozeCommand)
#include "TestSnoozeCommand.moc"
