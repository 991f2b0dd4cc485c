#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// What the runs with several windows share (bench_bare_window and bench_audio_cost): the memory
// that each window after the first adds, and windows minimised for real.

// Runs the event loop for ms milliseconds, without polling.
inline void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Resident memory of the process, in KiB.
inline long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// One line that bench/run_cost.sh reads: "memory: <MiB> MiB a window over <n> windows (...)".
inline void printMemoryPerWindow(long beforeKiB, long afterKiB, int count)
{
    std::printf("memory: %.2f MiB a window over %d windows (%.1f MiB with one, %.1f MiB with %d)\n",
                (afterKiB - beforeKiB) / 1024.0 / (count - 1), count, beforeKiB / 1024.0, afterKiB / 1024.0, count);
    std::fflush(stdout);
}

// The state that the window manager gave the X window of a top-level widget (its WM_STATE property,
// read by xprop): "Normal", "Iconic", or empty when it has none (no window manager).
inline QByteArray windowManagerState(const QWidget& window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("WM_STATE")});
    if (!xprop.waitForFinished(5000))
        return {};
    const QByteArray out = xprop.readAllStandardOutput();
    const qsizetype at = out.indexOf("window state: ");
    return at < 0 ? QByteArray() : out.mid(at + 14).split('\n').front().trimmed();
}

// Minimises others and waits (at most 10 s) until the X server says that each of them is iconic and
// first is not; false, saying so on stderr, when that does not happen. Without a window manager an
// X11 window cannot be iconified.
inline bool minimiseAllButFirst(const QWidget& first, const std::vector<QWidget*>& others)
{
    for (QWidget* w : others)
        w->showMinimized();
    int iconic = 0;
    for (int tries = 0; tries < 20; ++tries) {
        waitMs(500);
        iconic = 0;
        for (const QWidget* w : others)
            iconic += windowManagerState(*w) == "Iconic";
        if (iconic == int(others.size()))
            break;
    }
    const QByteArray firstState = windowManagerState(first);
    if (iconic != int(others.size()) || firstState == "Iconic") {
        std::fprintf(stderr, "%d of %zu windows minimised, the first one %s (is a window manager running?)\n", iconic,
                     others.size(), firstState.isEmpty() ? "without a state" : firstState.constData());
        return false;
    }
    std::fprintf(stderr, "%d of %zu windows minimised (WM_STATE Iconic), the first one %s\n", iconic, others.size(),
                 firstState.constData());
    return true;
}
