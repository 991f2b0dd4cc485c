/*
 * Starts the program with its own X server, session bus and accessibility bus, then questions it
 * through a Python script run as a separate process. initTestCase() brings the processes up in
 * order of dependence, waiting for each to be ready, and cleanupTestCase() stops them in reverse.
 * The tests read the accessible tree as JSON nodes, or listen for events over some seconds. They
 * share one running program and depend on their order: the countdown that one test starts is the
 * one the last test listens to and clears.
 */
#include "fakes/DBusMock.h"
#include "fakes/Processes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <memory>

namespace {

using processes::findTool;
using processes::Group;
using processes::probeTree;
using processes::runProbe;
using processes::waitFor;

bool isTimeText(const QString& text)
{
    // The pattern insists on two digits in each field, and QTime then refuses values out of range,
    // such as "25:00:00".
    return QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(text).hasMatch() &&
           QTime::fromString(text, QStringLiteral("HH:mm:ss")).isValid();
}

} // namespace

// The real program on a real display and accessibility bus, read from the outside by a small
// pyatspi script as a screen reader would read it. Everything it needs is started here: a private
// session bus, an X server, the accessibility bus launcher (which brings the registry), the program.
class TestAtSpi : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    // Filled in by initTestCase(); each probe run needs both the interpreter and the script.
    QString python;
    QString probeScript;
    PrivateBus session;
    Group xserver;
    Group launcher;
    Group brevimo;
    // Shared by the bus launcher and the probe, so that both find the same display and buses. The
    // program gets a copy with some Qt settings added.
    QProcessEnvironment env;

    // Runs the probe; returns its exit status, with its standard output in out.
    int probe(const QStringList& args, QByteArray* out = nullptr)
    {
        return runProbe(python, probeScript, env, args, out);
    }
    // The accessible tree of the program, one object per node.
    QJsonArray tree() { return probeTree(python, probeScript, env); }
    // The program's change events while listening for seconds, pressing press (if any) on the way.
    QJsonArray listen(double seconds, const QString& press = QString())
    {
        QByteArray out;
        QStringList args{QStringLiteral("listen"), QString::number(seconds)};
        // Without a button name the script is told only to listen.
        if (!press.isEmpty())
            args << press;
        // A failed run must not look like silence. The one entry returned here makes a comparison
        // with an empty list fail.
        if (probe(args, &out) != 0)
            return {QStringLiteral("probe failed")};
        return QJsonDocument::fromJson(out).array();
    }
    static QStringList summary(const QJsonArray& events)
    {
        // One line per event, as in "object:text-changed:insert label 'Time of day' '12:34:56'":
        // type, role, name, text. The tests filter on parts of this form, so spaces and quotes
        // matter.
        QStringList out;
        for (const QJsonValue& e : events)
            out << e[QLatin1String("type")].toString() + QLatin1Char(' ') + e[QLatin1String("role")].toString() +
                       QLatin1String(" '") + e[QLatin1String("name")].toString() + QLatin1String("' '") +
                       e[QLatin1String("text")].toString() + QLatin1Char('\'');
        return out;
    }
    static QJsonObject node(const QJsonArray& nodes, const QString& name)
    {
        // The first node of that name wins. When there is none the result is an empty object,
        // whose fields read as an empty string, 0 or false; tests for absence use isEmpty().
        for (const QJsonValue& v : nodes)
            if (v[QLatin1String("name")].toString() == name)
                return v.toObject();
        return {};
    }

private slots:
    void initTestCase()
    {
        const QString xvfb = findTool(QStringLiteral("Xvfb"));
        const QString dbus = findTool(QStringLiteral("dbus-daemon"));
        // The launcher is a helper that usually lies outside PATH, so the folders where
        // distributions put it are named as well.
        const QString busLauncher = findTool(QStringLiteral("at-spi-bus-launcher"),
                                             {QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/at-spi2-core")});
        python = findTool(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        // Gathers what is missing before skipping, so that one message names the whole list and
        // not just the first gap.
        const QStringList missing = [&] {
            QStringList m;
            if (xvfb.isEmpty())
                m << QStringLiteral("Xvfb (package xvfb)");
            if (dbus.isEmpty())
                m << QStringLiteral("dbus-daemon (package dbus)");
            if (busLauncher.isEmpty())
                m << QStringLiteral("at-spi-bus-launcher (package at-spi2-core)");
            // An interpreter that cannot import pyatspi is as useless here as none, so the import
            // is tried and its exit status counts.
            if (python.isEmpty() ||
                QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")}) != 0)
                m << QStringLiteral("python3 with pyatspi (package python3-pyatspi)");
            return m;
        }();
        // A skip in initTestCase() skips the tests after it too. From here on, a missing script or
        // program is a failure and no longer a reason to skip.
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs ") + missing.join(QStringLiteral(", ")) +
                             QStringLiteral("; scripts/setup.sh installs them")));

        probeScript = qEnvironmentVariable("BREVIMO_TEST_DATA") + QStringLiteral("/atspi/probe.py");
        QVERIFY2(QFile::exists(probeScript), qPrintable(probeScript));
        const QString binDir = qEnvironmentVariable("BREVIMO_BIN_DIR");
        QVERIFY2(QFileInfo(binDir + QStringLiteral("/brevimo")).isExecutable(), qPrintable(binDir));
        QVERIFY(home.isValid());

        // An X server on a display nobody uses: it picks the number and tells it.
        xserver.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        QVERIFY(xserver.waitForStarted(10000));
        // The wait ends with a line to read or with the server's death. The second canReadLine()
        // tells the two apart, and a failure shows what the server wrote to its error output.
        QVERIFY2(waitFor([&] { return xserver.canReadLine() || xserver.state() == QProcess::NotRunning; }) &&
                     xserver.canReadLine(),
                 xserver.readAllStandardError().constData());
        // The server prints the bare number: "5" becomes the display ":5".
        const QString display = QLatin1Char(':') + QString::fromLatin1(xserver.readLine()).trimmed();

        QVERIFY(session.start());
        // Starts from the caller's environment, then points display, buses and home folders at the
        // private ones.
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.address);
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), session.address); // nothing reaches the real one
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        // An inherited address would take precedence and lead the clients to the desktop's
        // accessibility bus instead of the one started here.
        env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));

        launcher.setProcessEnvironment(env);
        launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        launcher.start(busLauncher, {QStringLiteral("--launch-immediately")});
        QVERIFY(launcher.waitForStarted(10000));
        QDBusConnection bus = session.connection();
        // Owning this name on the session bus is the sign that the launcher is ready. The program
        // starts only afterwards, so that it finds the service when it looks.
        QVERIFY2(waitFor([&] { return bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(); }),
                 "the accessibility bus launcher did not come up");

        // The program in a folder of its own, so that it reads no settings but its defaults.
        QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/bin")));
        // The whole folder is copied with its structure: a file "a/b" under binDir lands in
        // "bin/a/b" under home, so whatever the program looks up beside itself is still there.
        QDirIterator files(binDir, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString from = files.next();
            if (from.endsWith(QStringLiteral(".ini")))
                continue;
            const QString to = home.path() + QStringLiteral("/bin/") + QDir(binDir).relativeFilePath(from);
            // QFile::copy() does not create folders, so the target's folder has to exist first.
            QVERIFY(QDir().mkpath(QFileInfo(to).path()));
            QVERIFY(QFile::copy(from, to));
        }
        QProcessEnvironment programEnv = env;
        // Set explicitly, because a test run often has the offscreen platform in its environment,
        // and that one has no accessibility bridge.
        programEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Makes Qt's bridge start without waiting for a screen reader to be announced on the bus.
        programEnv.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        programEnv.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
        brevimo.setProcessEnvironment(programEnv);
        brevimo.setProcessChannelMode(QProcess::ForwardedChannels);
        brevimo.start(home.path() + QStringLiteral("/bin/brevimo"), {});
        QVERIFY(brevimo.waitForStarted(10000));
        // A started process is not yet a readable one, so the probe is repeated until it finds the
        // tree. If the program dies meanwhile the wait ends early, and the last condition turns
        // that into a failure.
        QVERIFY2(
            waitFor([&] { return brevimo.state() != QProcess::Running || probe({QStringLiteral("tree")}) == 0; }) &&
                brevimo.state() == QProcess::Running,
            "the program did not appear on the accessibility bus");
    }

    void cleanupTestCase()
    {
        // Clients go before the servers they are connected to: the program first, the X server
        // last.
        brevimo.stop();
        launcher.stop();
        session.stop();
        xserver.stop();
    }

    void window_isAFrameNamedAfterTheProgram()
    {
        const QJsonArray nodes = tree();
        // Guards against a tree that holds little more than the window itself.
        QVERIFY(nodes.size() > 10);
        const QJsonObject window = node(nodes, QStringLiteral("Brevimo"));
        QCOMPARE(window[QLatin1String("depth")].toInt(), 1);
        QCOMPARE(window[QLatin1String("role")].toString(), QStringLiteral("frame"));
    }

    // The time entry, before it opens, is there for a reader to find by its name, with the hint as
    // its description.
    void timeEntry_isNamed_andItsHintIsItsDescription()
    {
        const QJsonObject entry = node(tree(), QStringLiteral("Countdown to start"));
        QCOMPARE(entry[QLatin1String("role")].toString(), QStringLiteral("text"));
        QCOMPARE(entry[QLatin1String("description")].toString(), QStringLiteral("e.g. 7m30s, 14:30, tea 5m"));
        QCOMPARE(entry[QLatin1String("showing")].toBool(), false);
    }

    void clock_isReadFromTheDisplay_eachSecondAnew()
    {
        QJsonObject display = node(tree(), QStringLiteral("Time of day"));
        QCOMPARE(display[QLatin1String("role")].toString(), QStringLiteral("label"));
        const QString first = display[QLatin1String("text")].toString();
        QVERIFY2(isTimeText(first), qPrintable(first));
        // No event told anyone of the new second; the text is simply current whenever it is read.
        QVERIFY(waitFor([&] {
            display = node(tree(), QStringLiteral("Time of day"));
            return display[QLatin1String("text")].toString() != first;
        }));
        QVERIFY(isTimeText(display[QLatin1String("text")].toString()));
        const QJsonArray nodes = tree();
        // Demands a text that is present and empty. A node without the field would give an
        // undefined value, which does not equal an empty string.
        QCOMPARE(node(nodes, QStringLiteral("Countdown status"))[QLatin1String("text")], QJsonValue(QString()));
        QVERIFY(node(nodes, QStringLiteral("Playback status")).contains(QLatin1String("text")));
    }

    void quickTimer_pressedFromOutside_showsTimeLeftAndEnd()
    {
        // The countdown started here keeps running after this test; the next one needs it.
        QCOMPARE(probe({QStringLiteral("press"), QStringLiteral("90 Min")}), 0);
        QJsonArray nodes;
        QVERIFY(waitFor([&] {
            nodes = tree();
            return !node(nodes, QStringLiteral("Time left")).isEmpty();
        }));
        const QString left = node(nodes, QStringLiteral("Time left"))[QLatin1String("text")].toString();
        // Reading takes a moment, so the time may still be 01:30:00 or already 01:29:58; both
        // match.
        QVERIFY2(QRegularExpression(QStringLiteral("^01:(29|30):\\d\\d$")).match(left).hasMatch(), qPrintable(left));
        const QString status = node(nodes, QStringLiteral("Countdown status"))[QLatin1String("text")].toString();
        QVERIFY2(status.startsWith(QStringLiteral("Ends ")), qPrintable(status));
        // The display is one label that changes its name, so the old name must be gone from the
        // tree.
        QVERIFY(node(nodes, QStringLiteral("Time of day")).isEmpty());
    }

    // The display may have the focus: a reader would speak every event of it.
    void counting_isNotAnnounced_clearingIsOnce()
    {
        // In 3.5 seconds the display changes at least three times, and not one event may come of
        // it.
        QCOMPARE(summary(listen(3.5)), QStringList());
        const QStringList clearing = summary(listen(3.5, QStringLiteral("Clear Countdown")));
        const QStringList once = clearing.filter(QStringLiteral("label 'Time of day'"));
        // Exactly three events from the display: the new name, the old text removed, the new text
        // put in. A tick of the clock announced during the rest of the time would add more.
        QVERIFY2(once.size() == 3, qPrintable(clearing.join('\n')));
        QVERIFY2(once[0].startsWith(QStringLiteral("object:property-change:accessible-name")),
                 qPrintable(once.join('\n')));
        QVERIFY2(once[1].startsWith(QStringLiteral("object:text-changed:delete")), qPrintable(once.join('\n')));
        QVERIFY2(once[2].startsWith(QStringLiteral("object:text-changed:insert")), qPrintable(once.join('\n')));
        QCOMPARE(clearing.filter(QStringLiteral("label 'Countdown status'")).size(), 1); // its text is gone
        // Three from the display and one from the status panel make four, so no other object may
        // have sent anything.
        QCOMPARE(clearing.size(), 4);
    }
};

// The test has no windows of its own, only processes and buses, so it runs without a GUI
// application.
QTEST_GUILESS_MAIN(TestAtSpi)
#include "TestAtSpi.moc"
