#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "fakes/Files.h"
#include "sound/SdlAudio.h"
#include "stress/LiveHeap.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

qint64 openFileDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
}

// The real audio library, watched: when each alarm starts to play, and whether it is heard.
class WatchedAudio : public IAudioLibrary
{
public:
    QElapsedTimer clock;
    QList<qint64> alarmUs; // since the clock's start
    quint32 alarm = 0;     // the alarm stream last started

    bool versionOk() const override { return m_audio.versionOk(); }
    bool init(int frequency) override { return m_audio.init(frequency); }
    int errorCode() const override { return m_audio.errorCode(); }
    quint32 streamCreateFile(const QString& path, bool loop, bool autoFree) override
    {
        const quint32 h = m_audio.streamCreateFile(path, loop, autoFree);
        m_created = QFileInfo(path).fileName() == QLatin1String("alarm.wav") ? h : 0;
        return h;
    }
    bool channelPlay(quint32 h) override
    {
        const bool ok = m_audio.channelPlay(h);
        if (ok && h != 0 && h == m_created) {
            alarmUs << clock.nsecsElapsed() / 1000;
            alarm = h;
        }
        return ok;
    }
    bool channelStop(quint32 h) override { return m_audio.channelStop(h); }
    bool streamFree(quint32 h) override { return m_audio.streamFree(h); }
    bool channelPause(quint32 h, bool paused) override { return m_audio.channelPause(h, paused); }
    bool channelSetLoudness(quint32 h, int volume, int fadeInMs) override
    {
        return m_audio.channelSetLoudness(h, volume, fadeInMs);
    }
    bool playEffect(const QString& path, int volume) override { return m_audio.playEffect(path, volume); }
    qint64 channelGetLength(quint32 h) override { return m_audio.channelGetLength(h); }
    qint64 channelGetPosition(quint32 h) override { return m_audio.channelGetPosition(h); }
    double channelBytes2Seconds(quint32 h, qint64 bytes) override { return m_audio.channelBytes2Seconds(h, bytes); }

private:
    SdlAudio m_audio;
    quint32 m_created = 0;
};

// The first alarms warm up: caches fill, and the one that Qt flushes after 30 seconds (pixmaps) has
// dropped what it had. The live heap's growth an alarm over the rest of the run, fitted, stays under
// the bound, where caches that still fill add a few tens of bytes an alarm; a leak of a kilobyte an
// alarm is ten times the bound.
constexpr int kWarmUpAlarms = 60;
constexpr double kHeapBytesPerAlarm = 100;
// How far the tick may stray from the clock: each display change from its second, and the mean step
// between changes from a second. Under AddressSanitizer the click alone takes some 100 ms before the
// countdown starts, and every step costs several times its time: four times the slack there.
#ifdef BREVIMO_ASAN
constexpr int kSlowdown = 4;
#else
constexpr int kSlowdown = 1;
#endif
constexpr qint64 kDisplayOffUs = 50000 * kSlowdown;
constexpr double kStepOffUs = 2000 * kSlowdown;

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// The slope of the samples over their index, as the median of the slopes between every two of them:
// the few samples that catch a buffer in use do not tilt it, as they would a least-squares line.
double medianSlope(const QList<qint64>& samples)
{
    std::vector<double> slopes;
    slopes.reserve(size_t(samples.size() * (samples.size() - 1) / 2));
    for (qsizetype i = 0; i < samples.size(); ++i)
        for (qsizetype j = i + 1; j < samples.size(); ++j)
            slopes.push_back(double(samples[j] - samples[i]) / double(j - i));
    if (slopes.empty())
        return 0;
    std::nth_element(slopes.begin(), slopes.begin() + slopes.size() / 2, slopes.end());
    return slopes[slopes.size() / 2];
}

// The least-squares slope of the samples over their index.
double fittedSlope(const QList<qint64>& samples)
{
    const double n = double(samples.size());
    double meanX = (n - 1) / 2, meanY = 0;
    for (qint64 y : samples)
        meanY += double(y) / n;
    double covariance = 0, variance = 0;
    for (qsizetype x = 0; x < samples.size(); ++x) {
        covariance += (double(x) - meanX) * (double(samples[x]) - meanY);
        variance += (double(x) - meanX) * (double(x) - meanX);
    }
    return variance > 0 ? covariance / variance : 0;
}

} // namespace

// The real window and the real audio library over SDL's disk driver: a one-second quick task with
// "Repeat Alarm" rings over and over (1,000 times on demand, fewer in the test suite). Memory and
// file descriptors must stay flat and the clock on time.
class TestWindowRun : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void repeatedAlarms_memoryAndDescriptorsFlat_displayOnTime()
    {
        bool ok = false;
        const int alarms = qMax(kWarmUpAlarms + 100, qEnvironmentVariableIntValue("BREVIMO_STRESS_ALARMS", &ok));
        const AppPaths paths = AppPaths::inFolder(dir.path());
        QString bin = qEnvironmentVariable("BREVIMO_BIN_DIR");
        if (bin.isEmpty())
            bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
        for (const char* name : {"start.wav", "alarm.wav", "back.wav"})
            QVERIFY(QFile::copy(bin + QLatin1Char('/') + QLatin1String(name), paths.AppPath + QLatin1String(name)));
        QVERIFY(writeFile(paths.AppPath + QStringLiteral("brevimo.ini"), "[Tasks]\nTask_0=One second|1||0|-1||0\n"));
        QStringList messages;
        Dialogs::setAnswererForTesting([&](const Dialogs::Message& m) { messages << m.text; });

        WatchedAudio audio;
        Program::Options options;
        options.paths = paths;
        Program program(audio, options);
        TMainForm& form = program.window();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* repeat = form.findChild<QCheckBox*>(QStringLiteral("chkAlarmRepeat"));
        auto* list = form.findChild<QListWidget*>(QStringLiteral("lstQuickTask"));
        auto* view = form.findChild<QLabel*>(QStringLiteral("pnlView"));
        QVERIFY(repeat && list && view);

        // Measured at every alarm with the dialog open, at the same point of the cycle. The medians of a
        // tenth of the run compare the second tenth with the last.
        const int window = alarms / 10;
        QList<qint64> heap;
        QList<qint64> fds;
        heap.reserve(alarms + 2);
        fds.reserve(alarms + 2);
        int heard = 0;
        program.alarmHost().setAlarmDialogRunnerForTesting([&](QDialog&) {
            // The user closes the dialog once the alarm is heard: the stream has begun to play.
            QElapsedTimer wait;
            wait.start();
            while (audio.channelGetPosition(audio.alarm) <= 0 && wait.elapsed() < 800)
                QTest::qWait(5);
            heard += audio.channelGetPosition(audio.alarm) > 0;
            heap << liveHeapBytes();
            fds << openFileDescriptors();
            if (audio.alarmUs.size() == alarms - 1)
                repeat->setChecked(false); // the next alarm is the last
        });

        repeat->setChecked(true);
        audio.clock.start();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTRY_COMPARE_WITH_TIMEOUT(audio.alarmUs.size(), qsizetype(alarms), (alarms + 30) * 1000);

        // Alarm k follows alarm k-1 by a second and the time the restart takes; never a second missed.
        QList<qint64> gaps;
        for (qsizetype i = 1; i < audio.alarmUs.size(); ++i)
            gaps << audio.alarmUs[i] - audio.alarmUs[i - 1];
        const qint64 worstGap = *std::max_element(gaps.begin(), gaps.end());
        const qint64 gapEarly = median(gaps.mid(window, window));
        const qint64 gapLate = median(gaps.mid(gaps.size() - window));
        const qint64 heapEarly = median(heap.mid(window, window));
        const qint64 heapLate = median(heap.mid(alarms - window, window));
        const double heapSlope = medianSlope(heap.mid(kWarmUpAlarms, alarms - kWarmUpAlarms));
        const qint64 fdsEarly = median(fds.mid(window, window));
        const qint64 fdsLate = median(fds.mid(alarms - window, window));

        // Then a 15-second quick timer: each display change must come on its second, by the monotonic
        // clock from the click on.
        QList<QPair<qint64, QString>> changes;
        QElapsedTimer sinceStart;
        QTimer poll;
        poll.setTimerType(Qt::PreciseTimer);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (changes.isEmpty() || changes.last().second != view->text())
                changes.append({sinceStart.nsecsElapsed() / 1000, view->text()});
        });
        audio.alarmUs.clear();
        sinceStart.start();
        audio.clock.start();
        form.findChild<QRadioButton*>(QStringLiteral("grpQuickTimerItem0"))->click();
        poll.start(1);
        QTRY_COMPARE_WITH_TIMEOUT(audio.alarmUs.size(), qsizetype(1), 20000);
        poll.stop();
        qint64 worstDisplay = 0;
        QList<qint64> changeUs;
        for (qsizetype k = 0; k < changes.size() && k < 15; ++k) {
            worstDisplay = std::max(worstDisplay, std::abs(changes[k].first - k * 1000000LL));
            changeUs << changes[k].first;
        }
        const double step = fittedSlope(changeUs);
        const qint64 expiryLate = audio.alarmUs.first() - 15000000LL;

        QStringList tenths;
        for (int i = 0; i + window <= alarms; i += window)
            tenths << QString::number(median(heap.mid(i, window)));
        qInfo("live heap, median of each tenth: %s bytes", qPrintable(tenths.join(QLatin1Char(' '))));
        qInfo("%d alarms, %d heard; median gap between alarms %.1f ms after the first tenth, %.1f ms in the last, "
              "worst %.1f ms; live heap %lld bytes after the first tenth, %lld bytes in the last (growth %lld, "
              "%.1f bytes an alarm after the warm-up); open file descriptors %lld and %lld; then a 15 s "
              "countdown: worst display change %.1f ms off its second, mean step %.2f ms, expiry %+.1f ms",
              alarms, heard, gapEarly / 1000.0, gapLate / 1000.0, worstGap / 1000.0, heapEarly, heapLate,
              heapLate - heapEarly, heapSlope, fdsEarly, fdsLate, worstDisplay / 1000.0, step / 1000.0,
              expiryLate / 1000.0);
        QCOMPARE(messages, QStringList());
        QCOMPARE(heard, alarms + 1);
        QVERIFY2(worstGap < 1500000, "an alarm was missed");
        QVERIFY2(fdsLate <= fdsEarly, "file descriptors leaked");
        QVERIFY2(heapSlope < kHeapBytesPerAlarm, "the live heap grows with the alarms");
        QVERIFY2(gapLate - gapEarly < 50000, "the ticks have slowed down");
        QCOMPARE(changes.size(), 15); // 00:00:14 down to 00:00:00, then the clock
        QVERIFY2(std::abs(step - 1000000) <= kStepOffUs, "the tick is not a second");
        QVERIFY2(worstDisplay <= kDisplayOffUs, "a display change came off its second");
        QVERIFY2(std::abs(expiryLate) <= kDisplayOffUs, "the expiry came off its second");
    }
};

int main(int argc, char** argv)
{
    // Runs on its own as well as from ctest, which sets the same.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", "/dev/null");
    // A second an alarm: Qt Test's limit of five minutes a test function would end a long run.
    const int alarms = qEnvironmentVariableIntValue("BREVIMO_STRESS_ALARMS");
    if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((qMax(alarms, 60) * 2 + 120) * 1000));
    TApplication app(argc, argv);
    TestWindowRun test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestWindowRun.moc"
