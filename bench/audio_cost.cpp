// The cost of sound, in the real main window with the real audio back end, played to the sound
// server that the environment names (bench/run_cost.sh starts a private PulseAudio server with a
// null sink and an X server, and runs them all).
//
//   bench_audio_cost latency [runs]   from the expiry tick to the first non-silent sample at the
//                                     default sink's monitor, each after an idle pause (default 9)
//   bench_audio_cost idle [s]         CPU time and wake-ups of the whole process while the window
//                                     shows the clock, no sound (default 60 s)
//   bench_audio_cost counting [s]     the same while a countdown runs without sound
//   bench_audio_cost timers [s] [n]   the same with n timer windows counting (default 20), and the
//                                     resident memory that each window after the first adds
//   bench_audio_cost timers S N minimised
//                                     the same with every window but the first minimised (which
//                                     takes a window manager); fails unless the X server says that
//                                     each of them is
//
// The default sounds are taken from the build's bin folder.
#include "ManyWindows.h"
#include "ProcessCost.h"

#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "sound/SdlAudio.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

qint64 monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

QString binDir()
{
    const QString fromEnv = qEnvironmentVariable("BREVIMO_BIN_DIR");
    return fromEnv.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : fromEnv;
}

// Listens at the default sink's monitor through parec, in small fragments, and notes when the first
// non-silent sample after arm() was played.
class MonitorWatch
{
public:
    static constexpr int kRate = 44100;
    static constexpr int kThreshold = 300;

    bool start()
    {
        m_pipe = popen("exec parec --device=@DEFAULT_MONITOR@ --raw --format=s16le --rate=44100 --channels=1 "
                       "--latency-msec=2 2>/dev/null",
                       "r");
        if (!m_pipe)
            return false;
        m_reader = std::thread([this] { read(); });
        for (int i = 0; i < 500 && !m_flowing; ++i)
            QThread::msleep(10);
        return m_flowing;
    }
    ~MonitorWatch()
    {
        m_stop = true;
        if (m_pipe)
            pclose(m_pipe); // ends parec, and with it the reader
        if (m_reader.joinable())
            m_reader.join();
    }

    void arm()
    {
        m_heardAtNs = -1;
        m_armed = true;
    }
    // When the first loud sample after arm() was played, -1 until then.
    qint64 heardAtNs() const { return m_heardAtNs; }

private:
    void read()
    {
        const int fd = fileno(m_pipe);
        qint16 samples[4096];
        ssize_t got = 0;
        while (!m_stop && (got = ::read(fd, samples, sizeof samples)) > 0) {
            const qint64 arrived = monotonicNs();
            m_flowing = true;
            if (!m_armed)
                continue;
            const qsizetype count = got / 2;
            for (qsizetype i = 0; i < count; ++i) {
                if (std::abs(int(samples[i])) > kThreshold) {
                    // The last sample of a fragment was played as it arrived.
                    m_heardAtNs = arrived - (count - 1 - i) * 1000000000LL / kRate;
                    m_armed = false;
                    break;
                }
            }
        }
    }

    FILE* m_pipe = nullptr;
    std::thread m_reader;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_flowing{false};
    std::atomic<bool> m_armed{false};
    std::atomic<qint64> m_heardAtNs{-1};
};

// The countdown's clocks, standing still until the run moves them, and its wake-ups, which fire
// only when the run says: the expiry's tick comes at the moment the run measures from.
class StillClock : public Clock
{
public:
    qint64 steady = 1000000;
    qint64 steadyMs() const override { return steady; }
    QDateTime wallNow() const override { return QDateTime(QDate(2026, 1, 1), QTime(12, 0)).addMSecs(steady); }
    std::unique_ptr<ClockTimer> makeTimer(std::function<void()> fired) const override
    {
        auto timer = std::make_unique<Held>(std::move(fired));
        m_timers.push_back(timer.get());
        return timer;
    }
    // Every wake-up that is set fires now.
    void fireAll()
    {
        for (Held* t : m_timers)
            if (std::exchange(t->active, false))
                t->fired();
    }

private:
    struct Held : ClockTimer
    {
        explicit Held(std::function<void()> f) : fired(std::move(f)) {}
        void start(int) override { active = true; }
        void stop() override { active = false; }
        bool isActive() const override { return active; }
        std::function<void()> fired;
        bool active = false;
    };
    mutable std::vector<Held*> m_timers; // the program's one ticker makes one, for its whole life
};

// Milliseconds from the expiry tick until the alarm is heard at the monitor, nothing when it is not
// heard within 2 s.
std::optional<double> latencyRun(MonitorWatch& watch, const AppPaths& paths)
{
    SdlAudio audio;
    StillClock clock;
    Program::Options settings;
    settings.paths = paths;
    settings.clock = &clock;
    Program program(audio, settings);
    TMainForm& form = program.window();
    form.show();
    QTest::qWait(2500); // idle for longer than the device was ever kept open

    std::optional<double> latencyMs;
    qint64 expiryNs = 0;
    program.alarmHost().setAlarmDialogRunnerForTesting([&](QDialog&) {
        QElapsedTimer waited;
        waited.start();
        while (watch.heardAtNs() < 0 && waited.elapsed() < 2000)
            QThread::usleep(200);
        // A sample's moment is counted back from its fragment's arrival, which can place the first
        // loud one a fraction of a millisecond before the expiry: it was not heard before it.
        if (watch.heardAtNs() >= 0)
            latencyMs = std::max(0.0, (watch.heardAtNs() - expiryNs) / 1e6);
    });
    // A one-second countdown whose second then passes: the next tick is its expiry.
    program.countdown().start(1);
    QTest::qWait(1000); // its start sound has ended
    clock.steady += 1000;
    watch.arm();
    expiryNs = monotonicNs();
    clock.fireAll();
    return latencyMs;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("latency");
    const int amount = argc > 2 ? std::atoi(argv[2]) : (mode == "latency" ? 9 : 60);
    TApplication app(argc, argv);
    QTemporaryDir dir;
    const AppPaths paths = AppPaths::inFolder(dir.path());
    // Without a start sound in the folder the countdowns of the cost runs count silently, as after
    // their opening sound has ended.
    for (const char* name : {"start.wav", "alarm.wav", "back.wav"})
        if (mode == "latency" || qstrcmp(name, "start.wav") != 0)
            QFile::copy(binDir() + QLatin1Char('/') + QLatin1String(name), paths.AppPath + QLatin1String(name));
    Dialogs::setAnswererForTesting([](const Dialogs::Message& m) { std::fprintf(stderr, "%s\n", qPrintable(m.text)); });

    if (mode == "latency") {
        MonitorWatch watch;
        if (!watch.start()) {
            std::fprintf(stderr, "no sound at the default sink's monitor (is parec installed, a server running?)\n");
            return 1;
        }
        QList<double> runs;
        for (int i = 0; i < amount; ++i) {
            const std::optional<double> ms = latencyRun(watch, paths);
            if (!ms) {
                std::fprintf(stderr, "an alarm was not heard within 2 s\n");
                return 1;
            }
            runs << *ms;
        }
        std::sort(runs.begin(), runs.end());
        std::printf("alarm latency over %d runs: median %.1f ms, worst %.1f ms\n", amount, runs[runs.size() / 2],
                    runs.last());
        return 0;
    }

    SdlAudio audio;
    Program::Options options;
    options.paths = paths;
    Program program(audio, options);
    TMainForm& form = program.window();
    form.show();
    const int count = mode == "timers" ? (argc > 3 ? std::atoi(argv[3]) : 20) : 1;
    const bool minimise = mode == "timers" && argc > 4 && QByteArray(argv[4]) == "minimised";
    if (mode == "counting" || mode == "timers")
        form.findChild<QRadioButton*>(QStringLiteral("grpQuickTimerItem9"))->click();
    if (mode == "timers") {
        // Every window shown and painted before the memory is read, and again after the others.
        QTest::qWait(1000);
        const long before = residentKiB();
        for (int i = 1; i < count; ++i) {
            TimerWindow& timer = program.newTimer();
            // Each window starts its own quick timer, a few milliseconds after the one before.
            const QString item = QStringLiteral("grpQuickTimerItem%1").arg(5 + i % 5);
            timer.window.findChild<QRadioButton*>(item)->click();
        }
        QTest::qWait(2000);
        printMemoryPerWindow(before, residentKiB(), count);
        if (minimise) {
            std::vector<QWidget*> others;
            for (const Timer* timer : program.timers().timers())
                if (TimerWindow* w = program.windowOf(*timer); w && &w->window != &form)
                    others.push_back(&w->window);
            if (!minimiseAllButFirst(form, others))
                return 1;
        }
    }
    // The plain event loop, as the program runs it: QTest::qWait would poll. The first second, with
    // the window's first paint and the audio start-up check, is left out.
    ProcessCost before;
    QTimer::singleShot(1000, &app, [&] { before = ProcessCost::now(); });
    QTimer::singleShot(1000 + amount * 1000, &app, [&] {
        // With a tray on the screen the window's tray icon counts along (bench/tray_cost.sh).
        const QByteArray name =
            mode == "timers" ? QByteArray::number(count) + " timers" + (minimise ? ", all but one minimised" : "")
                             : mode;
        const QByteArray what = program.trayIcon() ? name + " with tray" : name;
        (ProcessCost::now() - before).print(what.constData(), amount);
        app.exit(0); // quit() would first close the windows, and a counting one asks before it closes
    });
    return app.exec();
}
