/*
 * Starts copies of the built program as separate processes and compares their exit codes, output
 * and D-Bus answers. One long-lived process, first, owns the bus name on a private bus; run()
 * starts further processes that hand their command to it, and property() and brevimo() read it
 * over the same bus. Before each test or data row init() clears the first timer, but the process
 * lives on, so windows and recent timers carry over and the last tests depend on their order.
 * Tests that need another start condition use a bus of their own.
 */
#include "fakes/DBusMock.h"
#include "fakes/ProgramCopy.h"

#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <limits>

namespace {

// Owning this name makes a process the running instance. The tests wait for it to be registered
// before they send anything.
const QString kName = QStringLiteral("org.brevimo.Brevimo");
// This object stands for the first timer. Each timer also has an object below it, such as
// /org/brevimo/Brevimo/Timer/2.
const QString kPath = QStringLiteral("/org/brevimo/Brevimo");
const QString kInterface = QStringLiteral("org.brevimo.Brevimo1");

using Run = ProgramRun;

} // namespace

// The real program on a private session bus: a first instance with its own settings in a temporary
// folder, later starts that hand their command to it, and its D-Bus interface as scripts see it.
class TestInstance : public QObject
{
    Q_OBJECT

    ProgramCopy copy;
    // Shared by first and by each run() without an address. Nothing but the test's own processes
    // is given its address, so a Brevimo on the desktop's session bus is not disturbed.
    PrivateBus bus;
    // Two tests kill and restart this process, and they must leave it running with its name
    // registered, since the init() that follows talks to it.
    QProcess first;
    QList<QVariantMap> announced; // PropertiesChanged of the interface, in order

    QString program() const { return copy.path(); }
    static QProcessEnvironment environment(const QString& busAddress) { return ProgramCopy::onBus(busAddress); }
    // An empty address means the shared bus. The call waits for the process to end, so it suits
    // commands that are handed over or refused, not a start that would become the instance and
    // keep running.
    Run run(const QStringList& arguments, const QString& busAddress = QString()) const
    {
        return copy.run(arguments, busAddress.isEmpty() ? bus.address : busAddress);
    }

    // A new interface object for each call, because one made while the name had no owner stays
    // invalid. QDBusInterface cannot be copied; returning it by value relies on C++17 building it
    // in place.
    QDBusInterface brevimo() const { return QDBusInterface(kName, kPath, kInterface, bus.connection()); }
    // Hides QObject::property() on purpose within this class: it reads the running program's D-Bus
    // property, not one of the test object. An unreadable property gives an invalid QVariant,
    // which converts to 0, false or an empty string.
    QVariant property(const char* name) const { return brevimo().property(name); }
    // Starts a whole process for each reading, so two calls in one expression can see different
    // seconds. The line break is trimmed, which leaves text such as "counting 299".
    QString status() const { return run({QStringLiteral("--status")}).out.trimmed(); }

    static void endProgram(QProcess& process)
    {
        // A process that is not running has the id 0, and kill() with 0 signals the caller's whole
        // process group, the test included.
        if (process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(process.processId()), SIGTERM);
        // Waits up to five seconds for the process to go, so that the bus is not stopped while it
        // still shuts down.
        process.waitForFinished(5000);
    }

private slots:
    void initTestCase()
    {
        // A copy of its own, so that the settings file beside it is the test's.
        QVERIFY(copy.install("[Tasks]\nTask_0=Boil Eggs|240||0|0||0\nTask_1=Take a Nap|3600||0|0||0\n"));

        // The bus has to be up before the environment is built, as the program learns the address
        // from there.
        QVERIFY(bus.start());
        first.setProcessEnvironment(environment(bus.address));
        // The instance's own messages go straight to the test's output, where they help to explain
        // a failure.
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(program(), {});
        QVERIFY(first.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(bus.connection().interface()->isServiceRegistered(kName), 20000);
        // The name is registered before the interface is served, so a second wait asks until a
        // real answer comes. It also shows that the fresh instance starts idle.
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("idle 0"), 10000);
        // QDBusConnection::connect() takes the slot as a string, so a changed signature of
        // propertiesChanged() would compile and then fail here at run time.
        QVERIFY(bus.connection().connect(kName, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                         QStringLiteral("PropertiesChanged"), this,
                                         SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
    }
    void cleanupTestCase()
    {
        // The program goes first, while its bus still exists.
        endProgram(first);
        bus.stop();
    }
    void init()
    {
        // --clear succeeds on an idle timer too, so this works after any test. It acts on the
        // first window only; further windows keep their state.
        QCOMPARE(run({QStringLiteral("--clear")}).exitCode, 0);
        QTRY_COMPARE(status(), QStringLiteral("idle 0"));
        // Signals arrive through the event loop, so one sent for this clear can still come in
        // after the list was emptied. Tests that count announcements must allow for it.
        announced.clear();
    }

    // Has to be a slot for the string connection above. Qt Test runs only slots without parameters
    // as tests, so this one is not taken for a test.
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
    {
        // The signal names the interface whose properties changed. Those of other interfaces at
        // this path are left out.
        if (interface == kInterface)
            announced << changed;
    }

    void secondStart_handsItsCommandOver_andExits()
    {
        // A bare number means minutes: "5" gives a length of 300 seconds.
        const Run start = run({QStringLiteral("5")});
        QCOMPARE(start.exitCode, 0);
        QVERIFY(start.err.isEmpty());
        // The later start must end by itself without taking the running instance with it.
        QCOMPARE(first.state(), QProcess::Running);
        QTRY_VERIFY(status().startsWith(QStringLiteral("counting ")));
        const int left = status().section(QLatin1Char(' '), 1).toInt();
        // Accepts 281 to 300, since several processes are started between the command and this
        // reading and a slow machine needs the room.
        QVERIFY2(left > 280 && left <= 300, qPrintable(status()));
        // Length is what was started and does not fall with the seconds, so it can be compared
        // exactly.
        QCOMPARE(property("Length").toUInt(), 300u);
    }

    void pauseResumeToggleClear_actOnTheRunningInstance()
    {
        // An hour, so that the countdown cannot run out between the many process starts of this
        // test.
        QCOMPARE(run({QStringLiteral("1:00:00")}).exitCode, 0);
        QTRY_VERIFY(status().startsWith(QStringLiteral("counting ")));
        QCOMPARE(run({QStringLiteral("--pause")}).exitCode, 0);
        const QString paused = status();
        QVERIFY2(paused.startsWith(QStringLiteral("paused ")), qPrintable(paused));
        QCOMPARE(run({QStringLiteral("--resume")}).exitCode, 0);
        QVERIFY(status().startsWith(QStringLiteral("counting ")));
        // --toggle goes both ways: counting to paused here, and back to counting at the next call.
        QCOMPARE(run({QStringLiteral("--toggle")}).exitCode, 0);
        QVERIFY(status().startsWith(QStringLiteral("paused ")));
        QCOMPARE(run({QStringLiteral("--toggle")}).exitCode, 0);
        QVERIFY(status().startsWith(QStringLiteral("counting ")));
        QCOMPARE(run({QStringLiteral("--clear")}).exitCode, 0);
        QCOMPARE(status(), QStringLiteral("idle 0"));
    }

    void titleAndOptions_reachTheRunningInstance_andEndWithTheirCountdown()
    {
        QCOMPARE(property("Repeat").toBool(), false);
        // Options are accepted after the duration as well as before it. Shutdown is set in this
        // test only on countdowns of an hour, each cleared or replaced long before its end; a
        // short one could ring with the option still on.
        QCOMPARE(run({QStringLiteral("--title"), QStringLiteral("Tea"), QStringLiteral("1h"),
                      QStringLiteral("--repeat"), QStringLiteral("--shutdown")})
                     .exitCode,
                 0);
        QCOMPARE(property("Title").toString(), QStringLiteral("Tea"));
        QCOMPARE(property("Length").toUInt(), 3600u);
        QCOMPARE(property("Repeat").toBool(), true);
        QCOMPARE(property("Shutdown").toBool(), true);
        // Cleared, then a plain start: nothing of the options is left to power the machine off.
        QCOMPARE(run({QStringLiteral("--clear")}).exitCode, 0);
        // The options belong to the countdown and go with it, so clearing must reset them at once
        // and not only at the next start.
        QCOMPARE(property("Shutdown").toBool(), false);
        QCOMPARE(run({QStringLiteral("3s")}).exitCode, 0);
        QCOMPARE(property("Shutdown").toBool(), false);
        QCOMPARE(property("Repeat").toBool(), false);
        // A start with options replaces a running countdown, and a plain start replaces it in turn.
        QCOMPARE(run({QStringLiteral("--task"), QStringLiteral("take a nap"), QStringLiteral("--shutdown")}).exitCode,
                 0);
        // The task is stored without these options; the shutdown comes from the command line, on
        // top of the task's 3600 seconds.
        QCOMPARE(property("Shutdown").toBool(), true);
        QCOMPARE(run({QStringLiteral("10m")}).exitCode, 0);
        QCOMPARE(property("Shutdown").toBool(), false);
        // The option is known but its value is a string where a boolean is wanted. It is refused
        // instead of being converted, and the bus reports InvalidArgs.
        const QDBusMessage bad = brevimo().call(QStringLiteral("StartWithOptions"), 60u, QString(),
                                                QVariantMap{{QStringLiteral("shutdown"), QStringLiteral("yes")}});
        QCOMPARE(bad.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        // Still the 10 minutes from before: the refused call asked for 60 seconds and must not
        // have started them.
        QCOMPARE(property("Length").toUInt(), 600u);
    }

    void commandsThatChangeNothing_saySoAndExitOne_data()
    {
        QTest::addColumn<QString>("running"); // what runs first: nothing, or a countdown
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("message");
        QTest::addRow("pause, idle") << ""
                                     << "--pause"
                                     << "Nothing is counting.";
        QTest::addRow("toggle, idle") << ""
                                      << "--toggle"
                                      << "Nothing is counting.";
        QTest::addRow("resume, idle") << ""
                                      << "--resume"
                                      << "Nothing is paused.";
        // The one row with a countdown under way: there is something to act on, yet nothing is
        // held, so --resume still ends with 1.
        QTest::addRow("resume, counting") << "10m"
                                          << "--resume"
                                          << "Nothing is paused.";
    }
    void commandsThatChangeNothing_saySoAndExitOne()
    {
        QFETCH(QString, running);
        QFETCH(QString, option);
        QFETCH(QString, message);
        // init() has cleared the timer, so an empty text simply leaves it idle.
        if (!running.isEmpty())
            QCOMPARE(run({running}).exitCode, 0);
        const QString before = status();
        const Run noOp = run({option});
        QCOMPARE(noOp.exitCode, 1);
        // The whole of stderr is compared, so one line with the program's name in front is all
        // that may be printed.
        QCOMPARE(noOp.err, QStringLiteral("brevimo: %1\n").arg(message));
        QCOMPARE(status(), before);
    }

    void duringAnAlarm_statusShowsBoth_andCommandsActOnTheCountdown()
    {
        QCOMPARE(run({QStringLiteral("2s")}).exitCode, 0);
        // Waits on the property, which is cheaper to poll than status() with its process for each
        // try.
        QTRY_VERIFY_WITH_TIMEOUT(property("AlarmShowing").toBool(), 10000);
        QCOMPARE(status(), QStringLiteral("idle 0 alarm"));
        // The signal comes apart from the property's value, so it is awaited on its own. Other
        // changes may be announced around it, hence a search of the list and not a look at its
        // last entry.
        QTRY_VERIFY(std::any_of(announced.cbegin(), announced.cend(), [](const QVariantMap& changed) {
            return changed.value(QStringLiteral("AlarmShowing")).toBool();
        }));
        // The alarm is showing, but the countdown behind it is over, so there is nothing to pause.
        QCOMPARE(run({QStringLiteral("--pause")}).exitCode, 1);
        QCOMPARE(run({QStringLiteral("1m")}).exitCode, 0);
        // A new countdown starts without closing the alarm. "counting 5" stands for 50 to 59 left
        // of the minute, as in "counting 59 alarm".
        QVERIFY2(status().startsWith(QStringLiteral("counting 5")) && status().endsWith(QStringLiteral(" alarm")),
                 qPrintable(status()));
        QCOMPARE(run({QStringLiteral("--pause")}).exitCode, 0);
        QVERIFY2(status().startsWith(QStringLiteral("paused ")) && status().endsWith(QStringLiteral(" alarm")),
                 qPrintable(status()));
        // One --clear ends both the paused countdown and the alarm, which is also why init() needs
        // no more than that.
        QCOMPARE(run({QStringLiteral("--clear")}).exitCode, 0);
        QCOMPARE(status(), QStringLiteral("idle 0"));
        QCOMPARE(property("AlarmShowing").toBool(), false);
    }

    void heldProgram_showsTheClocksTimeOnceGoing_andRingsOnTime()
    {
        // Started before the command is sent, so it runs ahead of the countdown by the time that
        // one process start takes.
        QElapsedTimer since;
        since.start();
        QCOMPARE(run({QStringLiteral("8s")}).exitCode, 0);
        QTRY_VERIFY(status().startsWith(QStringLiteral("counting ")));
        ::kill(pid_t(first.processId()), SIGSTOP); // as a loaded or swapping machine holds it
        // SIGSTOP freezes the whole process, so it gets no ticks for these four seconds.
        QTest::qWait(4000);
        ::kill(pid_t(first.processId()), SIGCONT);
        QTest::qWait(1200); // its next tick
        // Takes the second field alone, so a word such as "alarm" after it would not spoil the
        // number.
        const int left = status().section(QLatin1Char(' '), 1, 1).toInt();
        // With about 5 seconds gone, 8 - 5 leaves 3. A countdown that only counted its own ticks
        // would have missed four of them and still show 6 or 7.
        const int byClock = 8 - int(since.elapsed() / 1000);
        // One second of difference is allowed, because the status is read a little before the
        // elapsed time and both are whole seconds.
        QVERIFY2(qAbs(left - byClock) <= 1,
                 qPrintable(QStringLiteral("%1 left, %2 by the clock").arg(left).arg(byClock)));
        QTRY_VERIFY_WITH_TIMEOUT(property("AlarmShowing").toBool(), 10000);
        const qint64 rang = since.elapsed();
        // Eight seconds on the clock, with some room on both sides. Had the four held seconds been
        // added, it would ring at about 12 and fail the upper bound.
        QVERIFY2(rang >= 7500 && rang < 10000, qPrintable(QString::number(rang)));
    }

    void killedProgram_startedAgain_goesOnWithItsCountdown()
    {
        QCOMPARE(run({QStringLiteral("--title"), QStringLiteral("Soup"), QStringLiteral("10m")}).exitCode, 0);
        QTRY_VERIFY(status().startsWith(QStringLiteral("counting ")));
        ::kill(pid_t(first.processId()), SIGKILL);
        // SIGKILL cannot be caught, so the program gets no chance to save on the way out: what
        // comes back must have been written while it ran.
        QVERIFY(first.waitForFinished(5000));
        // Time during which no instance exists. It counts against the countdown all the same.
        QTest::qWait(2000);
        first.start(program(), {});
        QVERIFY(first.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(bus.connection().interface()->isServiceRegistered(kName), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(status().startsWith(QStringLiteral("counting ")), 10000);
        const int left = status().section(QLatin1Char(' '), 1, 1).toInt();
        // 600 less the two seconds waited is at most 598; more would mean that the time without a
        // process was not counted. The lower bound leaves room for a slow start.
        QVERIFY2(left >= 590 && left <= 598, qPrintable(status()));
        QCOMPARE(property("Title").toString(), QStringLiteral("Soup"));
        // The full length is restored, not just what was left when the process ended.
        QCOMPARE(property("Length").toUInt(), 600u);
        // A start with a command wins over what the state holds.
        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(5000));
        first.start(program(), {QStringLiteral("2m")});
        QVERIFY(first.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(bus.connection().interface()->isServiceRegistered(kName), 20000);
        // "counting 11" stands for 110 to 119 left of two minutes. The kept countdown would show
        // well over 500 here.
        QTRY_VERIFY_WITH_TIMEOUT(status().startsWith(QStringLiteral("counting 11")), 10000);
        // Nothing of the earlier countdown may be mixed in, its title included.
        QCOMPARE(property("Title").toString(), QString());
    }

    void messageBoxOpen_methodsAnswerAtOnce_andTheCountdownRuns()
    {
        // A bus of its own, as this process has to become the instance itself instead of handing
        // its command to first.
        PrivateBus other;
        QVERIFY(other.start());
        QProcess broken; // no audio: its error box opens with the first countdown and stays open
        QProcessEnvironment env = environment(other.address);
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("bogus"));
        broken.setProcessEnvironment(env);
        broken.start(program(), {QStringLiteral("10m")});
        // A failed QVERIFY returns from the test at once, so the process is ended by a guard.
        // Guards run in reverse order: the connection is closed first, then the program ends, and
        // the bus goes last.
        const auto end = qScopeGuard([&broken] { endProgram(broken); });
        QVERIFY(broken.waitForStarted(5000));
        // Qt keeps connections by name for the whole process, and asking for a name in use returns
        // the existing connection. Each test that opens one therefore needs its own name.
        QDBusConnection connection = QDBusConnection::connectToBus(other.address, QStringLiteral("broken-bus"));
        const auto close = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("broken-bus")); });
        QTRY_VERIFY_WITH_TIMEOUT(connection.interface()->isServiceRegistered(kName), 20000);
        // The object is served once the window has painted; an interface made before reads nothing.
        QTRY_VERIFY_WITH_TIMEOUT(QDBusInterface(kName, kPath, kInterface, connection).property("State").isValid(),
                                 10000);
        QDBusInterface brevimo(kName, kPath, kInterface, connection);
        QTest::qWait(500); // the box is open by now
        // Starts at the largest value, so the first call always replaces it.
        qint64 fastest = std::numeric_limits<qint64>::max();
        for (uint seconds : {120u, 90u, 60u}) {
            QElapsedTimer clock;
            clock.start();
            const QDBusMessage reply = brevimo.call(QStringLiteral("Start"), seconds, QString());
            const qint64 ms = clock.elapsed();
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
            // A call that waited for the box would not return, as nobody closes it. A second is
            // generous for a single slow reply.
            QVERIFY2(ms < 1000, qPrintable(QString::number(ms)));
            fastest = qMin(fastest, ms);
        }
        // Only the best of the three has to be this quick: a busy machine may delay one or two,
        // but a built-in delay would show in all of them.
        QVERIFY2(fastest < 100, qPrintable(QString::number(fastest)));
        // Each Start replaces the one before, so the last of 120, 90 and 60 is what remains.
        QCOMPARE(brevimo.property("Length").toUInt(), 60u);
        // Answering calls is not enough: the seconds must also go on falling while the box is
        // open.
        QTRY_VERIFY_WITH_TIMEOUT(brevimo.property("SecondsLeft").toUInt() <= 57u, 10000);
    }

    void task_isFoundAsTheListComparesCaptions()
    {
        // Lower case finds "Boil Eggs", and the title then takes the spelling of the settings, not
        // the one typed.
        QCOMPARE(run({QStringLiteral("--task"), QStringLiteral("boil eggs")}).exitCode, 0);
        QCOMPARE(property("Title").toString(), QStringLiteral("Boil Eggs"));
        QCOMPARE(property("Length").toUInt(), 240u);
        QCOMPARE(property("State").toString(), QStringLiteral("counting"));
    }

    void badArgument_changesNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addRow("bad duration") << QStringList{"5x"} << "\"5x\" is not a duration";
        QTest::addRow("bad time") << QStringList{"--until", "25:00"} << "\"25:00\" is not a time of day";
        // The task is wrong but --repeat is right. The test checks that Repeat stays off, so a
        // valid option must not be applied ahead of the refusal.
        QTest::addRow("unknown task") << QStringList{"--task", "Nope", "--repeat"} << "No quick task named \"Nope\"";
        QTest::addRow("unknown option") << QStringList{"--frobnicate"} << "Unknown option";
    }
    void badArgument_changesNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QCOMPARE(run({QStringLiteral("--title"), QStringLiteral("Tea"), QStringLiteral("10m")}).exitCode, 0);
        // Paused, so that the seconds stand still and the status before and after can be compared
        // as exact text.
        QCOMPARE(run({QStringLiteral("--pause")}).exitCode, 0);
        const QString before = status();
        const Run bad = run(arguments);
        QCOMPARE(bad.exitCode, 2);
        // Scripts read stdout, so a refusal writes nothing there and goes to stderr.
        QVERIFY(bad.out.isEmpty());
        QVERIFY2(bad.err.startsWith(QStringLiteral("brevimo: ")) && bad.err.contains(message), qPrintable(bad.err));
        // Exactly one line: the reason without a page of help behind it.
        QVERIFY2(bad.err.count(QLatin1Char('\n')) == 1, qPrintable(bad.err));
        QCOMPARE(status(), before);
        QCOMPARE(property("Title").toString(), QStringLiteral("Tea"));
        QCOMPARE(property("Repeat").toBool(), false);
    }

    void dbusBadArguments_areInvalidArgs_andChangeNothing_data()
    {
        QTest::addColumn<QString>("method");
        // The numbers are written as 0u because the method takes an unsigned integer; a plain int
        // would be sent as another D-Bus type.
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addRow("zero seconds") << "Start" << QVariantList{0u, QString()} << "not 0";
        // 360000 seconds are 100 hours. The reply names the number it refused, as it does for 0.
        QTest::addRow("too long") << "Start" << QVariantList{360000u, QString()} << "not 360000";
        QTest::addRow("unknown task") << "StartTask" << QVariantList{QStringLiteral("Nope")}
                                      << "No quick task named \"Nope\"";
    }
    void dbusBadArguments_areInvalidArgs_andChangeNothing()
    {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, message);
        // QDBus::Block waits for the reply without running the event loop, and errors come back as
        // a message to look at.
        const QDBusMessage reply = brevimo().callWithArgumentList(QDBus::Block, method, arguments);
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        QVERIFY2(reply.errorMessage().contains(message), qPrintable(reply.errorMessage()));
        // init() left the timer idle, so any other status would mean that a refused call had
        // started something.
        QCOMPARE(status(), QStringLiteral("idle 0"));
    }

    void propertiesChanged_atStateChanges_notForSecondsAlone()
    {
        QVERIFY(brevimo().call(QStringLiteral("Start"), 60u, QStringLiteral("Tea")).type() ==
                QDBusMessage::ReplyMessage);
        // A late announcement of the clear before the test may still come in first.
        QTRY_VERIFY(!announced.isEmpty() &&
                    announced.constLast().value(QStringLiteral("State")).toString() == QStringLiteral("counting"));
        // Taken once the start has been announced; from here on each further signal shows up as a
        // difference.
        const qsizetype count = announced.size();
        // A copy, because the list can grow when later waits let signals in.
        const QVariantMap started = announced.constLast();
        QCOMPARE(started.value(QStringLiteral("Length")).toUInt(), 60u);
        QCOMPARE(started.value(QStringLiteral("Title")).toString(), QStringLiteral("Tea"));
        QVERIFY(started.contains(QStringLiteral("SecondsLeft")));
        // Two seconds pass without another announcement.
        QTRY_VERIFY_WITH_TIMEOUT(property("SecondsLeft").toUInt() <= 57u, 10000);
        // The wait above ran the event loop, so a signal sent for the passing seconds would have
        // arrived and been counted by now.
        QCOMPARE(announced.size(), count);
        QVERIFY(brevimo().call(QStringLiteral("Pause")).type() == QDBusMessage::ReplyMessage);
        QTRY_COMPARE(announced.size(), count + 1);
        QCOMPARE(announced.constLast().value(QStringLiteral("State")).toString(), QStringLiteral("paused"));
        // An announcement carries what changed: pausing alters the state but not the length, so
        // Length stays out of it.
        QVERIFY(!announced.constLast().contains(QStringLiteral("Length")));
        // While paused the seconds do not move, so the value announced and the value read now have
        // to be equal.
        QCOMPARE(announced.constLast().value(QStringLiteral("SecondsLeft")).toUInt(), property("SecondsLeft").toUInt());
    }

    void scripts_reachItWithGdbusAndBusctl()
    {
        // Both tools come with the system and not with the program, so their absence skips the
        // test instead of failing it.
        if (QStandardPaths::findExecutable(QStringLiteral("gdbus")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("busctl")).isEmpty())
            QSKIP("gdbus or busctl not installed");
        QProcess gdbus;
        // The address is given outright, as the tools would otherwise use the desktop's session
        // bus. gdbus wants the method with the interface's name in front.
        gdbus.start(QStringLiteral("gdbus"),
                    {QStringLiteral("call"), QStringLiteral("--address"), bus.address, QStringLiteral("--dest"), kName,
                     QStringLiteral("--object-path"), kPath, QStringLiteral("--method"),
                     QStringLiteral("org.brevimo.Brevimo1.Start"), QStringLiteral("90"), QStringLiteral("Tea")});
        QVERIFY(gdbus.waitForFinished(10000));
        QCOMPARE(gdbus.exitCode(), 0);
        QCOMPARE(property("Length").toUInt(), 90u);

        QProcess busctl;
        busctl.start(QStringLiteral("busctl"),
                     {QStringLiteral("--address=") + bus.address, QStringLiteral("get-property"), kName, kPath,
                      kInterface, QStringLiteral("Title")});
        QVERIFY(busctl.waitForFinished(10000));
        QCOMPARE(busctl.exitCode(), 0);
        // busctl prints the D-Bus type before the value: s for a string, then the text in quotes.
        QCOMPARE(QString::fromUtf8(busctl.readAllStandardOutput()).trimmed(), QStringLiteral("s \"Tea\""));
    }

    void helpAndVersion_printAndExit()
    {
        const Run help = run({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        // The option's name is also the failure message, so a failing run tells which one the help
        // leaves out.
        for (const char* option : {"--until", "--task", "--title", "--repeat", "--shutdown", "--pause", "--resume",
                                   "--toggle", "--clear", "--status", "--version"})
            QVERIFY2(help.out.contains(QLatin1String(option)), option);
        const Run version = run({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QVERIFY2(version.out.startsWith(QStringLiteral("brevimo ")), qPrintable(version.out));
    }

    void helpAndQtsReasons_speakTheProgramsLanguage()
    {
        // The program's German catalogue beside the copy; Qt's own comes from the system.
        const QString mo = QStringLiteral("locale/de/LC_MESSAGES/brevimo.mo");
        QVERIFY(QDir().mkpath(copy.folder.filePath(QStringLiteral("locale/de/LC_MESSAGES"))));
        // BREVIMO_BIN_DIR has to point at the build that holds the catalogue. QFile::copy() does
        // not overwrite and returns false when the target is there already.
        QVERIFY(QFile::copy(QDir(qEnvironmentVariable("BREVIMO_BIN_DIR")).filePath(mo), copy.folder.filePath(mo)));
        // Removes the catalogue on each way out of the test. Left in place, it would make the copy
        // in the later test of German unit words fail.
        const auto remove =
            qScopeGuard([&] { QDir(copy.folder.filePath(QStringLiteral("locale"))).removeRecursively(); });
        // run() has no way to change the language, so the process is set up here. The pair holds
        // stdout first and stderr second.
        auto german = [&](const QStringList& arguments) {
            QProcess process;
            QProcessEnvironment env = environment(bus.address);
            for (const char* name : {"LANG", "LC_ALL"})
                env.insert(QLatin1String(name), QStringLiteral("de_DE.UTF-8"));
            process.setProcessEnvironment(env);
            process.start(program(), arguments);
            // A start that should print and exit but keeps running is killed after 20 seconds; the
            // checks then fail on its output and the test does not hang.
            if (!process.waitForFinished(20000))
                process.kill();
            return std::make_pair(QString::fromUtf8(process.readAllStandardOutput()),
                                  QString::fromUtf8(process.readAllStandardError()));
        };
        const QString help = german({QStringLiteral("--help")}).first;
        QVERIFY2(help.startsWith(QStringLiteral("Aufruf: ")), qPrintable(help));
        QVERIFY2(help.contains(QStringLiteral("\nOptionen:\n")), qPrintable(help));
        QVERIFY2(help.contains(QStringLiteral("\nArgumente:\n")), qPrintable(help));
        // The English headings must be gone as well, which rules out a help text in two languages.
        QVERIFY2(!help.contains(QStringLiteral("Usage:")) && !help.contains(QStringLiteral("Options:")),
                 qPrintable(help));
        // The value after --until is left out, so the parser's complaint goes to stderr in German.
        const QString refused = german({QStringLiteral("--until")}).second;
        QVERIFY2(refused.contains(QStringLiteral("Nach '--until' fehlt der Wert.")), qPrintable(refused));
    }

    void withoutInstance_controlCommandsReport_andBadTaskStartsNothing()
    {
        // A bus without any Brevimo, so these starts find nobody to hand over to.
        PrivateBus empty;
        QVERIFY(empty.start());
        // Having no instance is not an error for --status: it prints what an idle timer would and
        // ends with 0. --pause needs something to act on and ends with 1.
        const Run idle = run({QStringLiteral("--status")}, empty.address);
        QCOMPARE(idle.exitCode, 0);
        QCOMPARE(idle.out, QStringLiteral("idle 0\n"));
        const Run pause = run({QStringLiteral("--pause")}, empty.address);
        QCOMPARE(pause.exitCode, 1);
        QVERIFY(pause.err.contains(QStringLiteral("No Brevimo is running")));
        // A good task would make this process the instance and keep it running. A bad one has to
        // end it with 2 before that.
        const Run task = run({QStringLiteral("--task"), QStringLiteral("Nope")}, empty.address);
        QCOMPARE(task.exitCode, 2);
        QVERIFY2(task.err.contains(QStringLiteral("No quick task named \"Nope\"")), qPrintable(task.err));
    }

    void firstInstance_startsTheCommandOfItsOwnLine()
    {
        PrivateBus other;
        QVERIFY(other.start());
        QProcess own;
        own.setProcessEnvironment(environment(other.address));
        own.start(program(), {QStringLiteral("--title"), QStringLiteral("Soup"), QStringLiteral("2m")});
        const auto end = qScopeGuard([&own] { endProgram(own); });
        QVERIFY(own.waitForStarted(5000));
        // Asks through a second process until the window counts. The long limit covers the
        // program's whole start.
        QTRY_VERIFY_WITH_TIMEOUT(run({QStringLiteral("--status")}, other.address).out.startsWith("counting "), 20000);
        // The connection's name differs from those of the other tests, because a repeated name
        // would return their connection, which leads to another bus.
        QDBusInterface soup(kName, kPath, kInterface, QDBusConnection::connectToBus(other.address, "other-bus"));
        QCOMPARE(soup.property("Title").toString(), QStringLiteral("Soup"));
        QCOMPARE(soup.property("Length").toUInt(), 120u);
    }

    // A first start reads its command line before anything else, in the language's words too: the
    // catalogue beside the program is found first.
    void firstInstance_readsTheLanguagesUnitWords()
    {
        const QString mo = QStringLiteral("locale/de/LC_MESSAGES/brevimo.mo");
        QVERIFY(QDir().mkpath(copy.folder.filePath(QStringLiteral("locale/de/LC_MESSAGES"))));
        QVERIFY(QFile::copy(QDir(qEnvironmentVariable("BREVIMO_BIN_DIR")).filePath(mo), copy.folder.filePath(mo)));
        // The same clean-up as in the help test: starts after this one should find no catalogue
        // beside the program.
        const auto remove =
            qScopeGuard([&] { QDir(copy.folder.filePath(QStringLiteral("locale"))).removeRecursively(); });
        PrivateBus other;
        QVERIFY(other.start());
        QProcess own;
        QProcessEnvironment env = environment(other.address);
        for (const char* name : {"LANG", "LC_ALL"})
            env.insert(QLatin1String(name), QStringLiteral("de_DE.UTF-8"));
        own.setProcessEnvironment(env);
        own.setProcessChannelMode(QProcess::ForwardedChannels);
        // Only the German catalogue makes "Minuten" a unit here. The rest splits as in English:
        // "Tee" becomes the title and 5 minutes give 300 seconds.
        own.start(program(), {QStringLiteral("Tee"), QStringLiteral("5"), QStringLiteral("Minuten")});
        const auto end = qScopeGuard([&own] { endProgram(own); });
        QVERIFY(own.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(run({QStringLiteral("--status")}, other.address).out.startsWith("counting "), 20000);
        QDBusInterface tea(kName, kPath, kInterface, QDBusConnection::connectToBus(other.address, "german-bus"));
        QCOMPARE(tea.property("Title").toString(), QStringLiteral("Tee"));
        QCOMPARE(tea.property("Length").toUInt(), 300u);
    }

    // "tomorrow" puts a time of day on tomorrow's date, from a later start and over the bus alike.
    void tomorrow_reachesTheRunningInstance_data()
    {
        QTest::addColumn<bool>("overBus");
        QTest::addRow("command line") << false;
        QTest::addRow("StartWithOptions") << true;
    }
    void tomorrow_reachesTheRunningInstance()
    {
        QFETCH(bool, overBus);
        // A time an hour ahead: the next one is today's (but near midnight), a day before tomorrow's.
        const QDateTime now = QDateTime::currentDateTime();
        // QTime wraps at midnight, so 23:30 becomes 00:30. That still works, since the date is put
        // on separately below.
        const QTime time = now.time().addSecs(3600);
        // At 10:00 this is 11:00 tomorrow, 25 hours or 90000 seconds away. If "tomorrow" were
        // lost, the countdown would get the next 11:00, only 3600 seconds ahead.
        const QDateTime ends = QDateTime(now.date().addDays(1), time);
        if (overBus) {
            // The seconds argument has to be there, but "until" decides the end: with 1 second
            // taken at its word the check of what is left would fail by hours.
            const QDBusMessage reply =
                brevimo().call(QStringLiteral("StartWithOptions"), 1u, QStringLiteral("Bread"),
                               QVariantMap{{QStringLiteral("until"), time.toString(QStringLiteral("HH:mm:ss"))},
                                           {QStringLiteral("tomorrow"), true}});
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        } else {
            // Seconds are part of the typed time, so the end matches ends exactly and the small
            // margin below is enough.
            const Run start =
                run({QStringLiteral("Bread"), QStringLiteral("tomorrow"), time.toString(QStringLiteral("H:mm:ss"))});
            QCOMPARE(start.err, QString());
            QCOMPARE(start.exitCode, 0);
        }
        QTRY_COMPARE(property("State").toString(), QStringLiteral("counting"));
        QCOMPARE(property("Title").toString(), QStringLiteral("Bread"));
        const qint64 expected = QDateTime::currentDateTime().secsTo(ends);
        const qint64 left = property("SecondsLeft").toUInt();
        // Three seconds of room cover the rounding to whole seconds and the time between the two
        // readings.
        QVERIFY2(qAbs(left - expected) <= 3,
                 qPrintable(QStringLiteral("%1 left, %2 expected").arg(left).arg(expected)));

        // Without "until" there is no time to put on tomorrow's date.
        const QDBusMessage bad = brevimo().call(QStringLiteral("StartWithOptions"), 60u, QString(),
                                                QVariantMap{{QStringLiteral("tomorrow"), true}});
        QCOMPARE(bad.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        QVERIFY2(bad.errorMessage().contains(QStringLiteral("\"until\"")), qPrintable(bad.errorMessage()));
        // The refused call carried an empty title and 60 seconds; "Bread" shows that the running
        // countdown was left alone.
        QCOMPARE(property("Title").toString(), QStringLiteral("Bread"));
    }

    // A typed countdown handed over joins the running Brevimo's recent timers, which its state file
    // keeps; over the bus, AddRecent takes only what reads as a countdown.
    void typedStart_joinsTheRecentTimers()
    {
        // Reads the file anew on each call, so it can be polled. A file that cannot be opened
        // gives an empty list, and the waiting checks below simply try again.
        const auto recent = [this] {
            QFile file(copy.folder.filePath(QStringLiteral("brevimo.state")));
            if (!file.open(QIODevice::ReadOnly))
                return QStringList();
            QStringList texts;
            for (const QJsonValue& text : QJsonDocument::fromJson(file.readAll()).object().value("recent").toArray())
                texts << text.toString();
            return texts;
        };
        QCOMPARE(run({QStringLiteral("tea"), QStringLiteral("5m")}).exitCode, 0);
        // Another process writes the file, perhaps after the command has returned, hence the
        // retry. value(0) gives an empty string on an empty list, where at(0) would not be
        // allowed.
        QTRY_COMPARE(recent().value(0), QStringLiteral("tea 5m"));
        // A title and time given as options are remembered as one typed line, "Soup at 23:59",
        // which can be read again as a countdown.
        QCOMPARE(
            run({QStringLiteral("--title"), QStringLiteral("Soup"), QStringLiteral("--until"), QStringLiteral("23:59")})
                .exitCode,
            0);
        // The newest entry stands first. Only the top is compared, as countdowns from earlier
        // tests may follow.
        QTRY_COMPARE(recent().mid(0, 2), (QStringList{QStringLiteral("Soup at 23:59"), QStringLiteral("tea 5m")}));
        // Tasks are not remembered: the comparison further down has no "Boil Eggs" between "at 9"
        // and "Soup at 23:59".
        QCOMPARE(run({QStringLiteral("--task"), QStringLiteral("Boil Eggs")}).exitCode, 0);

        const QDBusMessage bad = brevimo().call(QStringLiteral("AddRecent"), QStringLiteral("5x"));
        QCOMPARE(bad.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        QCOMPARE(brevimo().call(QStringLiteral("AddRecent"), QStringLiteral("at 9")).type(),
                 QDBusMessage::ReplyMessage);
        QTRY_COMPARE(recent().mid(0, 3),
                     (QStringList{QStringLiteral("at 9"), QStringLiteral("Soup at 23:59"), QStringLiteral("tea 5m")}));
        // AddRecent only puts a text on the list. Had "at 9" been started, it would have replaced
        // the task's countdown.
        QCOMPARE(status().section(QLatin1Char(' '), 0, 0), QStringLiteral("counting")); // the task's, still
    }

    // A launcher gives a start the compositor's consent to take the focus; the running Brevimo gets it
    // through the desktop's application interface.
    void activationToken_isHandedOverWithTheCommand_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("state");
        // No arguments: the later start only asks for the window to be shown, and the countdown
        // stays idle.
        QTest::addRow("show") << QStringList() << QStringLiteral("idle 0");
        QTest::addRow("start") << QStringList{QStringLiteral("3m")} << QStringLiteral("counting");
    }
    void activationToken_isHandedOverWithTheCommand()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, state);
        QProcess second;
        QProcessEnvironment env = environment(bus.address);
        // The usual variable by which a launcher passes its token to the program it starts. run()
        // cannot add it, so the process is set up by hand.
        env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("token-from-the-launcher"));
        second.setProcessEnvironment(env);
        second.start(program(), arguments);
        QVERIFY(second.waitForFinished(20000));
        // Handing the token over must cause no complaint, whether or not a command goes with it.
        QCOMPARE(QString::fromLocal8Bit(second.readAllStandardError()), QString());
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY(status().startsWith(state));

        // The standard interface for desktop applications, served at the same path. Its Activate
        // takes a map of platform data, in which the token travels.
        QDBusInterface application(kName, kPath, QStringLiteral("org.freedesktop.Application"), bus.connection());
        const QDBusMessage reply = application.call(
            QStringLiteral("Activate"), QVariantMap{{QStringLiteral("activation-token"), QStringLiteral("another")}});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // Platform data that is not what the interface says is no token, and no reason to fail.
        const QDBusMessage odd =
            application.call(QStringLiteral("Activate"), QVariantMap{{QStringLiteral("activation-token"), 42}});
        QCOMPARE(odd.type(), QDBusMessage::ReplyMessage);
    }

    // Two starts at the same moment: one owns the name and shows the window, the other hands its
    // command to it, even before the first serves its interface, and exits.
    void twoStartsAtOnce_makeOneWindow()
    {
        PrivateBus other;
        QVERIFY(other.start());
        QProcess a, b;
        for (QProcess* p : {&a, &b})
            p->setProcessEnvironment(environment(other.address));
        // Both get the same command, so the result is the same whichever of them wins the name.
        a.start(program(), {QStringLiteral("7m")});
        b.start(program(), {QStringLiteral("7m")});
        const auto end = qScopeGuard([&] {
            endProgram(a);
            endProgram(b);
        });
        QVERIFY(a.waitForStarted(5000) && b.waitForStarted(5000));
        // Which one ends is not fixed, so either will do. The references below then give the two
        // their roles.
        QTRY_VERIFY_WITH_TIMEOUT(a.state() == QProcess::NotRunning || b.state() == QProcess::NotRunning, 20000);
        QProcess& ended = a.state() == QProcess::NotRunning ? a : b;
        // Compares addresses, not contents, to pick the process that was not chosen as ended.
        QProcess& window = &ended == &a ? b : a;
        // The loser must hand over silently and with 0, even if the winner was not yet ready when
        // it asked.
        QCOMPARE(QString::fromLocal8Bit(ended.readAllStandardError()), QString());
        QCOMPARE(ended.exitCode(), 0);
        // waitForFinished() returning false is the good result here: the window is still there
        // after two more seconds.
        QVERIFY(!window.waitForFinished(2000));
        QTRY_VERIFY_WITH_TIMEOUT(run({QStringLiteral("--status")}, other.address).out.startsWith("counting "), 20000);
    }

    void withoutSessionBus_eachStartIsPlain()
    {
        QProcess plain;
        // An address where no bus can be reached. The program is to work without one, not to
        // refuse to start.
        plain.setProcessEnvironment(environment(QStringLiteral("unix:path=/nonexistent/bus")));
        plain.start(program(), {QStringLiteral("5")});
        const auto end = qScopeGuard([&plain] { endProgram(plain); });
        QVERIFY(plain.waitForStarted(5000));
        QVERIFY(!plain.waitForFinished(3000));        // runs its own window instead of handing over
        QCOMPARE(status(), QStringLiteral("idle 0")); // the instance on the bus saw nothing of it
    }

    // Last: the windows it opens stay open (cleared) for whatever runs after it.
    void newTimers_haveObjectsOfTheirOwn_listedAndControlledByNumber()
    {
        // Asks for the property with a plain Get call, so that the raw reply can be unpacked by
        // hand into the list of object paths.
        const auto timers = [this] {
            const QDBusMessage reply =
                QDBusInterface(kName, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), bus.connection())
                    .call(QStringLiteral("Get"), kInterface, QStringLiteral("Timers"));
            QStringList paths;
            // Get wraps its value in a variant, so there are two layers: the variant first, then
            // the list of paths inside. An error reply ends as an empty list.
            const QDBusVariant value = qdbus_cast<QDBusVariant>(reply.arguments().value(0));
            for (const QDBusObjectPath& path : qdbus_cast<QList<QDBusObjectPath>>(value.variant()))
                paths << path.path();
            return paths;
        };
        // One entry a timer; the empty piece after the last line break is dropped.
        const auto list = [this] {
            return run({QStringLiteral("--list")}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        // Holds only while no earlier test has opened a window in this instance, so tests that use
        // --new on the shared bus belong after this point.
        QCOMPARE(timers(), QStringList{kPath + QStringLiteral("/Timer/1")});
        QCOMPARE(list(), QStringList{QStringLiteral("1 idle 0")});

        const Run opened =
            run({QStringLiteral("--new"), QStringLiteral("90s"), QStringLiteral("--title"), QStringLiteral("Tea")});
        QCOMPARE(opened.err, QString());
        QCOMPARE(opened.exitCode, 0);
        // Waits for the new object to be listed before its path is used.
        QTRY_COMPARE(timers().size(), 2);
        QCOMPARE(timers().at(1), kPath + QStringLiteral("/Timer/2"));
        const QStringList lines = list();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), QStringLiteral("1 idle 0"));
        // "counting 8" stands for 80 to 89 left of 90 seconds, which gives the process starts up
        // to about ten seconds.
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("2 counting 8")) && lines.at(1).endsWith(QStringLiteral(" Tea")),
                 qPrintable(lines.at(1)));
        // The numbered object offers the same interface as the main one, but for its own timer.
        QDBusInterface tea(kName, kPath + QStringLiteral("/Timer/2"), kInterface, bus.connection());
        QCOMPARE(tea.property("Title").toString(), QStringLiteral("Tea"));
        QCOMPARE(tea.property("Length").toUInt(), 90u);

        // Control commands pick a timer by number; without one they act on the first window.
        QCOMPARE(run({QStringLiteral("--timer"), QStringLiteral("2"), QStringLiteral("--pause")}).exitCode, 0);
        QTRY_COMPARE(tea.property("State").toString(), QStringLiteral("paused"));
        // The first window is unaffected by the pause sent to number 2, and --status without
        // --timer reports on that first window.
        QCOMPARE(status(), QStringLiteral("idle 0"));
        QVERIFY(run({QStringLiteral("--timer"), QStringLiteral("2"), QStringLiteral("--status")})
                    .out.startsWith(QStringLiteral("paused 8")));
        const Run missing = run({QStringLiteral("--timer"), QStringLiteral("9"), QStringLiteral("--clear")});
        // A number that is not open is a wrong argument and ends with 2, unlike a command that
        // finds nothing to do, which ends with 1.
        QCOMPARE(missing.exitCode, 2);
        QVERIFY2(missing.err.contains(QStringLiteral("No timer 9")), qPrintable(missing.err));

        // The method itself: a task's window is named after it, and its object comes back.
        const QDBusMessage reply = brevimo().call(QStringLiteral("NewTimer"),
                                                  QVariantMap{{QStringLiteral("task"), QStringLiteral("Boil Eggs")}});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // The reply holds the new object's path, so a script can go on with that timer without
        // searching the list.
        const QString path = qdbus_cast<QDBusObjectPath>(reply.arguments().value(0)).path();
        QCOMPARE(path, kPath + QStringLiteral("/Timer/3"));
        QCOMPARE(QDBusInterface(kName, path, kInterface, bus.connection()).property("Title").toString(),
                 QStringLiteral("Boil Eggs"));
        const QDBusMessage bad = brevimo().call(QStringLiteral("NewTimer"),
                                                QVariantMap{{QStringLiteral("task"), QStringLiteral("No Such Task")}});
        QCOMPARE(bad.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        QCOMPARE(timers().size(), 3); // a bad request opens nothing

        // init() clears the first window only, so the two opened here are cleared by number. The
        // windows themselves stay for the test after this.
        for (const char* n : {"2", "3"})
            QCOMPARE(run({QStringLiteral("--timer"), QLatin1String(n), QStringLiteral("--clear")}).exitCode, 0);
        // Without a countdown a window is still called what it was opened with.
        QTRY_COMPARE(list(), (QStringList{QStringLiteral("1 idle 0"), QStringLiteral("2 idle 0 Tea"),
                                          QStringLiteral("3 idle 0 Boil Eggs")}));
        // With no countdown the Title property falls back to the window's name, just as --list
        // does.
        QCOMPARE(tea.property("Title").toString(), QStringLiteral("Tea"));
    }

    // After the one above, whose windows it takes up.
    void killedProgram_withThreeTimers_reopensEachWithItsCountdown()
    {
        const auto list = [this] {
            return run({QStringLiteral("--list")}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        // Needs the three windows that the test before left open, so it cannot be run by itself.
        QTRY_COMPARE(list().size(), 3);
        // The three timers are put into three different states, counting, paused and idle, so that
        // one restart shows how each comes back.
        QCOMPARE(run({QStringLiteral("10m")}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("--timer"), QStringLiteral("3"), QStringLiteral("--clear")}).exitCode, 0);
        QDBusInterface tea(kName, kPath + QStringLiteral("/Timer/2"), kInterface, bus.connection());
        QCOMPARE(tea.call(QStringLiteral("Start"), 300u, QStringLiteral("Tea")).type(), QDBusMessage::ReplyMessage);
        // Follows the start at once, so 299 of 300 seconds are left. The check after the restart
        // expects exactly that number.
        QCOMPARE(tea.call(QStringLiteral("Pause")).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE(tea.property("State").toString(), QStringLiteral("paused"));
        QTest::qWait(1000); // the state file is written at each change; windows' places a moment after

        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(5000));
        first.start(program(), {});
        QVERIFY(first.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(bus.connection().interface()->isServiceRegistered(kName), 20000);
        // The name can be registered before all the windows are back, so the list is polled until
        // it has three lines.
        QTRY_COMPARE_WITH_TIMEOUT(list().size(), 3, 10000);
        const QStringList lines = list();
        // "counting 59" stands for 590 to 599 left of 600: this timer lost the seconds in which no
        // process ran, but the restart must take less than ten.
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("1 counting 59")), qPrintable(lines.join(QLatin1Char('|'))));
        // A paused countdown loses nothing while the program is gone, so its seconds are compared
        // exactly.
        QCOMPARE(lines.at(1), QStringLiteral("2 paused 299 Tea"));
        QCOMPARE(lines.at(2), QStringLiteral("3 idle 0 Boil Eggs"));
        // The window is not only listed again: its object is served under the same number as
        // before the restart.
        QCOMPARE(QDBusInterface(kName, kPath + QStringLiteral("/Timer/3"), kInterface, bus.connection())
                     .property("State")
                     .toString(),
                 QStringLiteral("idle"));
    }
};

// The windows belong to the started programs, so this process needs only a QCoreApplication, whose
// event loop brings in the D-Bus signals.
QTEST_GUILESS_MAIN(TestInstance)
#include "TestInstance.moc"
