#pragma once

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <functional>
#include <unistd.h>

// Helpers of the tests that run real programs and servers: a process group that is stopped whole,
// finding a tool, and waiting for a condition on a machine that may be busy.
namespace processes {

constexpr int kBoundMs = 60000; // the machine may be busy; every wait ends after this

// A process in a group of its own, so that stopping it also stops what it started.
class Group : public QProcess
{
public:
    Group()
    {
        setChildProcessModifier([] { ::setsid(); });
        setProcessChannelMode(QProcess::SeparateChannels);
    }
    ~Group() override { stop(); }
    void stop()
    {
        if (state() == QProcess::NotRunning)
            return;
        ::kill(-pid_t(processId()), SIGTERM);
        if (!waitForFinished(5000)) {
            ::kill(-pid_t(processId()), SIGKILL);
            waitForFinished(5000);
        }
    }
};

// Runs a probe script (one that reads the accessibility bus) with python in env; returns its exit
// status (-1 when it hangs or crashes), with its standard output in out. Status 3 is a probe's "not
// found", said without a warning.
inline int runProbe(const QString& python, const QString& script, const QProcessEnvironment& env,
                    const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(python, QStringList{script} + args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (out)
        *out = p.readAllStandardOutput();
    const QByteArray errors = p.readAllStandardError();
    if (p.exitCode() != 0 && p.exitCode() != 3 && !errors.isEmpty())
        qWarning("probe: %s", errors.constData());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The probe's "tree": the program's accessible objects, one JSON object per node; empty on failure.
inline QJsonArray probeTree(const QString& python, const QString& script, const QProcessEnvironment& env)
{
    QByteArray out;
    if (runProbe(python, script, env, {QStringLiteral("tree")}, &out) != 0)
        return {};
    return QJsonDocument::fromJson(out).array();
}

inline QString findTool(const QString& name, const QStringList& extraFolders = {})
{
    for (const QString& folder : extraFolders)
        if (QFileInfo(folder + QLatin1Char('/') + name).isExecutable())
            return folder + QLatin1Char('/') + name;
    return QStandardPaths::findExecutable(name);
}

// Starts an X server of the process's own on a display nobody uses (it picks the number and tells
// it) and makes it this process's X11 display, before Qt reaches for one; ends the test when it can't.
inline void startOwnXServer(Group& xserver, const QString& screenSize)
{
    const QString xvfb = findTool(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        qFatal("no Xvfb (package xvfb)");
    xserver.start(xvfb,
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   screenSize + QStringLiteral("x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!xserver.waitForStarted(10000) || !xserver.waitForReadyRead(30000))
        qFatal("Xvfb did not start");
    qputenv("DISPLAY", ':' + xserver.readLine().trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
}

inline bool waitFor(const std::function<bool()>& condition, int boundMs = kBoundMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < boundMs) {
        if (condition())
            return true;
        QTest::qWait(200);
    }
    return condition();
}

} // namespace processes
