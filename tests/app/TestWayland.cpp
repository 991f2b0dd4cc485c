#include "fakes/DBusMock.h"
#include "fakes/Processes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using processes::findTool;
using processes::Group;
using processes::probeTree;
using processes::runProbe;
using processes::waitFor;

const QString kSocket = QStringLiteral("brevimo-test");

} // namespace

// The real program as a native Wayland client of a real compositor: weston with its headless back
// end, on a runtime folder of the test's own, with a private session bus and accessibility bus. The
// program is driven and read through AT-SPI, as a screen reader or a test tool drives it: actions
// on its controls, not input events, which a headless compositor has no seat for. Where the
// compositor cannot start, the test is skipped and says why; everything else it needs must be there.
class TestWayland : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    QString runtime;
    QString python;
    QString probeScript;
    QString program;
    PrivateBus session;
    Group compositor;
    Group launcher;
    Group brevimo;
    QProcessEnvironment env;

    QString compositorLog() const
    {
        QFile log(home.filePath(QStringLiteral("weston.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    int probe(const QStringList& args, QByteArray* out = nullptr)
    {
        return runProbe(python, probeScript, env, args, out);
    }
    // The accessible tree of the program, one object per node.
    QJsonArray tree() { return probeTree(python, probeScript, env); }
    static QJsonObject find(const QJsonArray& nodes, const QString& key, const QString& value)
    {
        for (const QJsonValue& v : nodes)
            if (v[key].toString() == value)
                return v.toObject();
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        const QString weston = findTool(QStringLiteral("weston"));
        if (weston.isEmpty())
            QSKIP(
                "the compositor cannot start: weston is not installed (package weston; scripts/setup.sh installs it)");

        const QString dbus = findTool(QStringLiteral("dbus-daemon"));
        const QString busLauncher = findTool(QStringLiteral("at-spi-bus-launcher"),
                                             {QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/at-spi2-core")});
        python = findTool(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        QVERIFY2(!dbus.isEmpty(), "needs dbus-daemon (package dbus)");
        QVERIFY2(!busLauncher.isEmpty(), "needs at-spi-bus-launcher (package at-spi2-core)");
        QVERIFY2(!python.isEmpty() &&
                     QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")}) == 0,
                 "needs python3 with pyatspi (package python3-pyatspi)");
        probeScript = qEnvironmentVariable("BREVIMO_TEST_DATA") + QStringLiteral("/atspi/probe.py");
        QVERIFY2(QFile::exists(probeScript), qPrintable(probeScript));

        // The compositor's runtime folder must be the user's alone.
        runtime = home.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QVERIFY(session.start());
        env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.address);
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), session.address); // nothing reaches the real one
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));

        // Headless, with no screen lock, and every protocol message logged: the log shows what the
        // program asked of the compositor.
        compositor.setProcessEnvironment(env);
        compositor.start(weston, {QStringLiteral("--backend=headless-backend.so"),
                                  QStringLiteral("--socket=") + kSocket, QStringLiteral("--width=1024"),
                                  QStringLiteral("--height=768"), QStringLiteral("--idle-time=0"),
                                  QStringLiteral("--no-config"), QStringLiteral("--logger-scopes=log,proto"),
                                  QStringLiteral("--log=") + home.filePath(QStringLiteral("weston.log"))});
        const QString socket = runtime + QLatin1Char('/') + kSocket;
        const bool started =
            compositor.waitForStarted(10000) &&
            waitFor([&] { return QFile::exists(socket) || compositor.state() != QProcess::Running; }, 20000) &&
            compositor.state() == QProcess::Running && QFile::exists(socket);
        if (!started) {
            const QString why = compositor.errorString() + QLatin1Char(' ') +
                                QString::fromLocal8Bit(compositor.readAllStandardError()) + compositorLog().right(2000);
            QSKIP(qPrintable(QStringLiteral("the compositor cannot start: ") + why.trimmed()));
        }

        launcher.setProcessEnvironment(env);
        launcher.start(busLauncher, {QStringLiteral("--launch-immediately")});
        QVERIFY(launcher.waitForStarted(10000));
        QDBusConnection bus = session.connection();
        QVERIFY2(waitFor([&] { return bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(); }),
                 "the accessibility bus launcher did not come up");

        // A copy in a folder of its own, so that it reads no settings but its defaults.
        const QString binDir = qEnvironmentVariable("BREVIMO_BIN_DIR");
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("bin"))));
        QDirIterator files(binDir, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString from = files.next();
            if (from.endsWith(QStringLiteral(".ini")))
                continue;
            const QString to = home.filePath(QStringLiteral("bin/") + QDir(binDir).relativeFilePath(from));
            QVERIFY(QDir().mkpath(QFileInfo(to).path()));
            QVERIFY(QFile::copy(from, to));
        }
        program = home.filePath(QStringLiteral("bin/brevimo"));
        QVERIFY(QFileInfo(program).isExecutable());

        // Wayland and nothing else: without a display to fall back to, a program that cannot be a
        // Wayland client does not start at all.
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
        brevimo.setProcessEnvironment(env);
        brevimo.start(program, {});
        QVERIFY(brevimo.waitForStarted(10000));
        QVERIFY2(
            waitFor([&] { return brevimo.state() != QProcess::Running || probe({QStringLiteral("tree")}) == 0; }) &&
                brevimo.state() == QProcess::Running,
            brevimo.readAllStandardError().constData());
    }

    void cleanupTestCase()
    {
        brevimo.stop();
        launcher.stop();
        compositor.stop();
        session.stop();
    }

    void window_isMappedByTheCompositor()
    {
        const QJsonArray nodes = tree();
        const QJsonObject window = find(nodes, QStringLiteral("name"), QStringLiteral("Brevimo"));
        QCOMPARE(window[QLatin1String("role")].toString(), QStringLiteral("frame"));
        QCOMPARE(window[QLatin1String("depth")].toInt(), 1);

        // The compositor saw a client name its window and give it a picture: it is on the screen.
        QString client;
        QVERIFY(waitFor([&] {
            const QString log = compositorLog();
            const QRegularExpressionMatch titled =
                QRegularExpression(
                    QStringLiteral("client (0x[0-9a-f]+) rq xdg_toplevel@\\d+\\.set_title\\(\"Brevimo\"\\)"))
                    .match(log);
            if (!titled.hasMatch())
                return false;
            client = titled.captured(1);
            return log.contains(QRegularExpression(QStringLiteral("client ") + client +
                                                   QStringLiteral(" rq wl_surface@\\d+\\.attach\\(wl_buffer@")));
        }));
    }

    void quickTimer_countsToItsAlarmDialog()
    {
        QCOMPARE(probe({QStringLiteral("press"), QStringLiteral("15 Sec")}), 0);
        QJsonArray nodes;
        QVERIFY(waitFor([&] {
            nodes = tree();
            return !find(nodes, QStringLiteral("name"), QStringLiteral("Time left")).isEmpty();
        }));
        const QString left =
            find(nodes, QStringLiteral("name"), QStringLiteral("Time left"))[QLatin1String("text")].toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^00:00:1\\d$")).match(left).hasMatch(), qPrintable(left));

        // The alarm dialog: a window of its own, with the expiry's text.
        QVERIFY(waitFor([&] {
            nodes = tree();
            return !find(nodes, QStringLiteral("role"), QStringLiteral("alert")).isEmpty();
        }));
        QVERIFY(!find(nodes, QStringLiteral("name"), QStringLiteral("Timer Expires!")).isEmpty());
        // Over its timer's window: the compositor was told whose dialog it is.
        QVERIFY2(compositorLog().contains(
                     QRegularExpression(QStringLiteral("rq xdg_toplevel@\\d+\\.set_parent\\(xdg_toplevel@\\d+\\)"))),
                 "no xdg_toplevel.set_parent for the alarm dialog");
        QCOMPARE(probe({QStringLiteral("press"), QStringLiteral("OK")}), 0);
        QVERIFY(waitFor([&] { return find(tree(), QStringLiteral("role"), QStringLiteral("alert")).isEmpty(); }));
        QVERIFY(!find(tree(), QStringLiteral("name"), QStringLiteral("Time of day")).isEmpty());
    }

    void optionsDialog_opensAndCancels()
    {
        const auto dialogShown = [this] {
            for (const QJsonValue& v : tree())
                if (v[QLatin1String("role")].toString() == QStringLiteral("dialog") &&
                    v[QLatin1String("name")].toString() == QStringLiteral("Options") &&
                    v[QLatin1String("showing")].toBool())
                    return true;
            return false;
        };
        QCOMPARE(probe({QStringLiteral("press"), QStringLiteral("Options")}), 0);
        QVERIFY(waitFor(dialogShown));
        QCOMPARE(probe({QStringLiteral("press"), QStringLiteral("Cancel")}), 0);
        QVERIFY(waitFor([&] { return !dialogShown(); }));
    }

    void secondStart_handsItsCommandOver()
    {
        QProcess second;
        QProcessEnvironment secondEnv = env;
        // As a launcher starts it: the compositor's consent to take the focus comes with it.
        secondEnv.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("token-from-the-launcher"));
        second.setProcessEnvironment(secondEnv);
        second.start(program, {QStringLiteral("5")});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.readAllStandardError(), QByteArray());
        QCOMPARE(second.exitCode(), 0);

        QString left;
        QVERIFY(waitFor([&] {
            left = find(tree(), QStringLiteral("name"), QStringLiteral("Time left"))[QLatin1String("text")].toString();
            return !left.isEmpty();
        }));
        QVERIFY2(QRegularExpression(QStringLiteral("^00:0[45]:\\d\\d$")).match(left).hasMatch(), qPrintable(left));
        QCOMPARE(brevimo.state(), QProcess::Running);
    }

    // What the compositor does not allow (placing windows, taking the focus) is done without.
    void nothingWasPrinted()
    {
        QCOMPARE(brevimo.state(), QProcess::Running);
        QCOMPARE(QString::fromLocal8Bit(brevimo.readAllStandardError()), QString());
        QCOMPARE(QString::fromLocal8Bit(brevimo.readAllStandardOutput()), QString());
    }
};

QTEST_GUILESS_MAIN(TestWayland)
#include "TestWayland.moc"
