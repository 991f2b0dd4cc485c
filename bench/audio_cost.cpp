// The cost of sound: alarm latency and CPU time while idle.
//
//   bench_audio_cost latency [runs]   SDL disk driver: from the expiry tick to the first non-silent
//                                     sample that the driver writes (default 5 runs)
//   bench_audio_cost idle [seconds]   CPU time of the whole process while the clock runs, no sound
//   bench_audio_cost counting [s]     CPU time while a countdown runs without sound
//
// The window runs offscreen with the real audio back end; the default sounds are taken from the
// build's bin folder.
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "settings/SoundResolution.h"
#include "settings/SoundSettings.h"
#include "sound/SdlAudio.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

QString binDir()
{
    const QString fromEnv = qEnvironmentVariable("BREVIMO_BIN_DIR");
    return fromEnv.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : fromEnv;
}

// Milliseconds from the expiry tick until the driver has written a non-silent sample.
double latencyRun(const QString& output)
{
    QFile::remove(output);
    SdlAudio audio;
    Program program(audio);
    TMainForm& form = program.window();
    QTest::qWait(2500); // long enough idle for the device to be closed

    QElapsedTimer sinceExpiry;
    double latencyMs = -1;
    program.alarmHost().setAlarmDialogRunnerForTesting([&](QDialog&) {
        QFile file(output);
        file.open(QIODevice::ReadOnly);
        while (latencyMs < 0 && sinceExpiry.elapsed() < 1000) {
            // The device is opened anew for the alarm, and the driver starts its file again.
            file.seek(0);
            const QByteArray data = file.read(1 << 20);
            const auto* samples = reinterpret_cast<const qint16*>(data.constData());
            for (qsizetype i = 0; i < data.size() / 2; ++i) {
                if (qAbs(int(samples[i])) > 300) {
                    latencyMs = sinceExpiry.nsecsElapsed() / 1e6;
                    break;
                }
            }
            QThread::usleep(200);
        }
    });
    program.controller().remaining = 0;
    sinceExpiry.start();
    program.controller().timerTimer(Sender::Timer);
    return latencyMs;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("latency");
    const int amount = argc > 2 ? atoi(argv[2]) : (mode == "latency" ? 5 : 60);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString output = QDir::tempPath() + QStringLiteral("/brevimo-bench-output.raw");
    if (mode == "latency") {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", output.toLocal8Bit());
    }
    TApplication app(argc, argv);
    QTemporaryDir dir;
    AppPath = dir.path() + QLatin1Char('/');
    AppName = QStringLiteral("brevimo");
    for (const char* name : {"start.wav", "alarm.wav", "back.wav"})
        QFile::copy(binDir() + QLatin1Char('/') + QLatin1String(name), AppPath + QLatin1String(name));
    Dialogs::setAnswererForTesting([](const Dialogs::Message& m) { std::fprintf(stderr, "%s\n", qPrintable(m.text)); });

    if (mode == "latency") {
        QList<double> runs;
        for (int i = 0; i < amount; ++i)
            runs << latencyRun(output);
        std::sort(runs.begin(), runs.end());
        std::printf("alarm latency over %d runs: median %.1f ms, worst %.1f ms (one output buffer is 11.6 ms)\n",
                    amount, runs[runs.size() / 2], runs.last());
        QFile::remove(output);
        return 0;
    }

    SdlAudio audio;
    Program program(audio);
    TMainForm& form = program.window();
    form.show();
    // No start sound: the countdown runs silently, as after the opening sound has ended.
    SoundStart = QStringLiteral("none.wav");
    DefaultStartFile = QStringLiteral("none.wav");
    if (mode == "counting")
        form.findChild<QRadioButton*>(QStringLiteral("grpQuickTimerItem9"))->click();
    // The plain event loop, as the program runs it: QTest::qWait would poll.
    double before = 0;
    QTimer::singleShot(1000, &app, [&] { before = cpuSeconds(); });
    QTimer::singleShot(1000 + amount * 1000, &app, [&] {
        std::printf("%s: %.3f s of CPU time over %d s\n", mode.constData(), cpuSeconds() - before, amount);
        app.quit();
    });
    return app.exec();
}
