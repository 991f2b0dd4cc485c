#include "countdown/Countdown.h"
#include "countdown/Presets.h"
#include "countdown/Ticker.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeClock.h"
#include "fakes/Files.h"
#include "fakes/Settings.h"
#include "sound/SoundPlayer.h"
#include "stress/LiveHeap.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

constexpr int kDay = 86400;
constexpr int kHour = 3600;
// Live heap that may come and go between two moments of the run: the texts and lists in use at
// that tick. Any leak of a few bytes per countdown (10,000 of them) or per tick exceeds it.
constexpr qint64 kHeapSlack = 16 * 1024;

// The audio library with the passing of time: every second a playing stream moves on by a second,
// and one that reaches its end frees itself (or starts again when it loops). Records the moment, on
// the clock's steady time, at which each alarm starts to play.
class TimedAudio : public FakeAudioLibrary
{
public:
    explicit TimedAudio(const FakeClock& clock) : m_clock(clock) {}

    QList<qint64> alarmMs;

    quint32 streamCreateFile(const QString& path, bool loop, bool autoFree) override
    {
        const quint32 h = FakeAudioLibrary::streamCreateFile(path, loop, autoFree);
        if (h != 0 && QFileInfo(path).fileName().startsWith(QLatin1String("alarm")))
            m_alarms.insert(h);
        return h;
    }
    bool channelPlay(quint32 h) override
    {
        const bool ok = FakeAudioLibrary::channelPlay(h);
        if (ok && m_alarms.remove(h))
            alarmMs << m_clock.steady;
        return ok;
    }
    void advanceSecond()
    {
        QList<quint32> ended;
        for (auto it = streams.begin(); it != streams.end(); ++it) {
            if (!it->playing)
                continue;
            it->position += kBytesPerSecond;
            if (it->position >= it->length) {
                if (it->loop)
                    it->position -= it->length;
                else
                    ended << it.key();
            }
        }
        for (quint32 h : ended)
            finish(h);
        calls.clear(); // the record of calls is not the program's memory
    }

private:
    const FakeClock& m_clock;
    QSet<quint32> m_alarms;
};

// The window's side of the sound player: the boxes that report what fails, none of which may come.
class QuickHost : public ISoundHost
{
public:
    QStringList errors;

    void showAudioError(const QString& text) override { errors << text; }
    void showVersionErrorAndQuit(const QString& text) override { errors << text; }
};

// The countdown's outside effects as the program has them: sound through the player and the audio
// library.
class PlayerServices : public ICountdownServices
{
public:
    explicit PlayerServices(SoundPlayer& player) : m_player(player) {}

    void playOpeningSound(const QString& file, bool background) override
    {
        m_player.playOpeningSound(file, background);
    }
    void playAlarm(const QString& file, bool loop, bool waits, AlarmLoudness loudness) override
    {
        m_player.playAlarm(file, loop, waits, loudness);
    }
    void alarmAcknowledged() override { m_player.alarmAcknowledged(); }
    void silenceAlarm() override { m_player.silenceAlarm(); }
    void playWarning(const QString& file, int volume) override { m_player.playWarning(file, volume); }
    void warn(const QString&, const QString&) override {}
    QString runCommand(const QStringList&, const QString&) override { return QString(); } // no task has one
    void StopSound() override { m_player.StopSound(); }
    void PauseSound(bool paused) override { m_player.PauseSound(paused); }
    void notify(const QString&) override {}
    void ShutdownSystem(std::function<void(PowerOffResult)>) override {} // never asked for here

private:
    SoundPlayer& m_player;
};

struct Planned
{
    int start = 0;   // the second of the test's in which the click comes, a moment after its turn
    int preset = -1; // a quick timer, or
    int task = -1;   // a quick task
    int seconds = 0;
    bool repeat = false; // repeats once, then repeat is switched off
};

} // namespace

// A day in the life of the countdown: 86,400 seconds of a fake clock, with every tick it brings, and
// 10,000 countdowns that run out, half of them with "Repeat Alarm", through the sound player and the
// fake audio library.
class TestLongRun : public QObject
{
    Q_OBJECT

private slots:
    void day_allAlarmsOnTheirSecond_memoryFlat()
    {
        TestSettings files;
        TQuickTaskList tasks;
        for (int i = 0; i < 8; ++i) {
            const QString sound = i == 7 ? QStringLiteral("alarm-gone.wav") : QStringLiteral("alarm-%1.wav").arg(i);
            tasks.append({QStringLiteral("Task %1").arg(i), i + 1, sound, QStringLiteral("back-%1.ogg").arg(i),
                          i % 2 == 0, i % 3 == 0, i % 4 == 1});
        }
        for (const TQuickTaskInfo& t : std::as_const(tasks)) {
            if (t.Sound != QLatin1String("alarm-gone.wav"))
                QVERIFY(writeFile(files.file(t.Sound), {}));
            QVERIFY(writeFile(files.file(t.Back), {}));
        }
        const DefaultSoundFiles defaults;
        for (const QString& name : {defaults.DefaultStartFile, defaults.DefaultAlarmFile, defaults.DefaultBackFile})
            QVERIFY(writeFile(files.file(name), {}));
        // No sound of the user's own: the default files play.
        QVERIFY(files.write(tasks, {QString(), QString(), QString(), false}));
        QCOMPARE(files.settings.tasks(), tasks);

        // The day's plan: countdowns one after another, with up to two idle seconds between them. The
        // clicks come a moment after the turn of a second of the test's, and so does each alarm, a whole
        // number of seconds after its click.
        constexpr qint64 kClickMs = 1;
        QRandomGenerator random(20261216);
        QList<Planned> plan;
        QList<qint64> expectedAlarms; // ms from the day's start
        QList<qsizetype> firstAlarm;  // each countdown's first alarm in expectedAlarms
        int next = 2;
        for (int i = 0; i < 10000; ++i) {
            Planned c;
            c.start = next;
            const quint32 kind = random.bounded(200u);
            if (kind < 3)
                c.preset = 0; // 15 s
            else if (kind < 4)
                c.preset = 1; // 30 s
            else
                c.task = int(random.bounded(quint32(tasks.size())));
            c.seconds = c.preset >= 0 ? kPresets[size_t(c.preset)].seconds : tasks[c.task].Time;
            c.repeat = i % 2 == 1;
            const qint64 click = qint64(c.start - 1) * 1000 + kClickMs;
            firstAlarm << expectedAlarms.size();
            expectedAlarms << click + qint64(c.seconds) * 1000;
            if (c.repeat)
                expectedAlarms << click + 2 * qint64(c.seconds) * 1000;
            // The second in which the last alarm rang, then up to two idle seconds.
            next = int(expectedAlarms.last() / 1000) + 1 + int(random.bounded(3u));
            plan << c;
        }
        QVERIFY2(next <= kDay, qPrintable(QStringLiteral("the plan needs %1 seconds").arg(next)));

        FakeClock clock;
        const qint64 dayStart = clock.steady;
        TimedAudio audio(clock);
        QuickHost host;
        SoundPlayer player(audio, host);
        PlayerServices services(player);
        Ticker ticker(clock);
        Countdown countdown(ticker, clock, files.settings);
        countdown.setServices(&services);
        // The alarm dialog is answered as soon as it opens.
        int dialogs = 0;
        connect(&countdown, &Countdown::alarmShowingChanged, this, [&] {
            if (!countdown.alarmShowing())
                return;
            ++dialogs;
            countdown.acknowledgeAlarm();
        });
        player.InitAudio();

        QElapsedTimer elapsed;
        elapsed.start();
        // Nothing that the test itself keeps may grow during the day.
        QList<qint64> heap; // at the end of each hour
        heap.reserve(kDay / kHour);
        audio.alarmMs.reserve(expectedAlarms.size() + 1);
        qsizetype planned = 0;
        // Once a repeating countdown has rung, the user switches repeat off: its next run is the last.
        const auto repeatOffAfterItsFirstAlarm = [&] {
            if (planned == 0)
                return;
            const Planned& current = plan[planned - 1];
            if (current.repeat && countdown.repeat() && audio.alarmMs.size() == firstAlarm[planned - 1] + 1)
                countdown.setRepeat(false);
        };
        const auto until = [&](qint64 ms) {
            clock.advance(dayStart + ms - clock.steady);
            repeatOffAfterItsFirstAlarm();
        };
        for (int t = 1; t <= kDay; ++t) {
            if (planned < plan.size() && plan[planned].start == t) {
                const Planned& c = plan[planned++];
                until(qint64(t - 1) * 1000 + kClickMs);
                countdown.setRepeat(c.repeat);
                if (c.preset >= 0)
                    countdown.choosePreset(c.preset);
                else
                    countdown.chooseTask(c.task);
            }
            until(qint64(t) * 1000);
            if (countdown.state() == CountdownState::Idle && t % 7 == 0)
                countdown.clear(); // idle: clearing changes nothing
            audio.advanceSecond();
            if (t % kHour == 0)
                heap << liveHeapBytes();
        }
        const double seconds = elapsed.elapsed() / 1000.0;

        QCOMPARE(host.errors, QStringList());
        for (qint64& ms : audio.alarmMs)
            ms -= dayStart;
        QCOMPARE(audio.alarmMs.size(), expectedAlarms.size());
        int late = 0;
        for (qsizetype i = 0; i < expectedAlarms.size(); ++i)
            late += audio.alarmMs[i] != expectedAlarms[i];
        QCOMPARE(audio.alarmMs, expectedAlarms);
        QVERIFY2(audio.streams.size() <= 1, qPrintable(QString::number(audio.streams.size())));

        const qint64 growth = heap.last() - heap.first();
        qInfo("%d seconds, %lld countdowns (%lld with repeat), %lld alarms, %d off their moment, %d alarm dialogs; "
              "live heap after hour 1: %lld bytes, after hour 24: %lld bytes (growth %lld, allowed %lld; "
              "hourly from %lld to %lld); %.1f s",
              kDay, qint64(plan.size()), qint64(plan.size() / 2), qint64(audio.alarmMs.size()), late, dialogs,
              heap.first(), heap.last(), growth, kHeapSlack, *std::min_element(heap.begin(), heap.end()),
              *std::max_element(heap.begin(), heap.end()), seconds);
        QVERIFY2(growth <= kHeapSlack, qPrintable(QStringLiteral("the live heap grew by %1 bytes").arg(growth)));
    }
};

QTEST_GUILESS_MAIN(TestLongRun)
#include "TestLongRun.moc"
