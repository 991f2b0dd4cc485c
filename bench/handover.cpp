// How long a later start takes to hand its command to the running Brevimo: process start to exit,
// against a first instance on a private session bus. Runs build/bin/brevimo.
//
//   build/bench/bench_handover [runs]
#include "fakes/DBusMock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include <sys/resource.h>

namespace {

// CPU time of the children reaped so far, in milliseconds: unlike wall time, it does not grow with
// the load that other processes put on the machine.
double childCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

struct Times
{
    double wall = 0;
    double cpu = 0;
};

Times runOnce(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    const double cpuBefore = childCpuMs();
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    process.waitForFinished(30000);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    process.close();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(arguments.join(' ')),
                     process.readAllStandardError().constData());
    return Times{ms, childCpuMs() - cpuBefore};
}

void measure(const char* label, const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
             int runs)
{
    QList<double> wall;
    QList<double> cpu;
    for (int i = 0; i < runs; ++i) {
        const Times t = runOnce(program, arguments, env);
        wall << t.wall;
        cpu << t.cpu;
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-26s wall: median %6.1f ms, best %6.1f, worst %6.1f   cpu: median %5.1f ms   (%d runs)\n", label,
                wall.at(wall.size() / 2), wall.constFirst(), wall.constLast(), cpu.at(cpu.size() / 2), runs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/brevimo"));

    PrivateBus bus;
    if (!bus.start()) {
        std::fprintf(stderr, "dbus-daemon did not start\n");
        return 1;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));

    // Without a running Brevimo: the cost of starting the process at all.
    measure("--version (no bus)", program, {QStringLiteral("--version")}, env, runs);
    measure("--status, none running", program, {QStringLiteral("--status")}, env, runs);

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {});
    QElapsedTimer wait;
    wait.start();
    while (!bus.connection().interface()->isServiceRegistered(QStringLiteral("org.brevimo.Brevimo"))) {
        if (wait.elapsed() > 20000) {
            std::fprintf(stderr, "the first instance did not take its name\n");
            return 1;
        }
        QTest::qWait(50);
    }
    measure("--status", program, {QStringLiteral("--status")}, env, runs);
    measure("5 (hand-over of a start)", program, {QStringLiteral("5")}, env, runs);
    measure("--clear", program, {QStringLiteral("--clear")}, env, runs);

    ::kill(pid_t(first.processId()), SIGTERM);
    first.waitForFinished(5000);
    return 0;
}
