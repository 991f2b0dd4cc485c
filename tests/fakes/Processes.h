#pragma once

#include <QElapsedTimer>
#include <QFileInfo>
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

inline QString findTool(const QString& name, const QStringList& extraFolders = {})
{
    for (const QString& folder : extraFolders)
        if (QFileInfo(folder + QLatin1Char('/') + name).isExecutable())
            return folder + QLatin1Char('/') + name;
    return QStandardPaths::findExecutable(name);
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
