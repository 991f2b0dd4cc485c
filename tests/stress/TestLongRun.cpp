#include "common/AppPaths.h"
#include "countdown/CountdownController.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeCountdownView.h"
#include "fakes/Files.h"
#include "settings/SoundResolution.h"
#include "settings/SoundSettings.h"
#include "sound/SoundPlayer.h"
#include "stress/LiveHeap.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

constexpr int kDay = 86400;
constexpr int kHour = 3600;
// Live heap that may come and go between two moments of the run: the texts and lists in use at
// that tick. Any leak of a few bytes per countdown (10,000 of them) or per tick exceeds it.
constexpr qint64 kHeapSlack = 16 * 1024;

// The audio library with the passing of time: every tick a playing stream moves on by a second,
// and one that reaches its end frees itself (or starts again when it loops). Records the tick at
// which each alarm starts to play.
class TimedAudio : public FakeAudioLibrary
{
public:
    int tick = 0;
    QList<int> alarmTicks;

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
            alarmTicks << tick;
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
    QSet<quint32> m_alarms;
};

// The window's side of the sound player: the alarm dialog is closed as soon as it opens.
class QuickHost : public ISoundHost
{
public:
    int dialogs = 0;
    QStringList errors;

    void showAudioError(const QString& text) override { errors << text; }
    void showVersionErrorAndQuit(const QString& text) override { errors << text; }
    void openAlarmDialog(const QString&, qint64, std::function<void()> closed) override
    {
        ++dialogs;
        closed();
    }
    void closeAlarmDialog() override {}
};

// The countdown's outside effects as the program has them: sound through the player and the audio
// library.
class PlayerServices : public ICountdownServices
{
public:
    explicit PlayerServices(SoundPlayer& player) : m_player(player) {}

    quint32 PlaySoundFile(const QString& file, bool loop, bool popup, const QString& caption, const QString& note,
                          qint64 lateMs) override
    {
        return m_player.PlaySoundFile(file, loop, popup, caption, note, lateMs);
    }
    void closeAlarm() override { m_player.closeAlarm(); }
    void notify(const QString&) override {}
    void StopSound() override { m_player.StopSound(); }
    void PauseSound(bool paused) override { m_player.PauseSound(paused); }
    QString GetPlayStatus(quint32 channel) override { return m_player.GetPlayStatus(channel); }
    void ShutdownSystem(quint32, std::function<void(PowerOffResult)>) override {} // never asked for here

private:
    SoundPlayer& m_player;
};

// The clocks at the test's tick: one second each, from midnight. A click comes a moment after the
// tick before.
class TickClock : public ICountdownClock
{
public:
    bool clicking = false;

    explicit TickClock(const int& tick) : m_tick(tick) {}
    qint64 steadyMs() const override { return qint64(m_tick) * 1000 - (clicking ? 999 : 0); }
    QDateTime wallNow() const override { return QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addMSecs(steadyMs()); }

private:
    const int& m_tick;
};

struct Countdown
{
    int start = 0;   // the click comes just before this tick
    int preset = -1; // a quick timer, or
    int task = -1;   // a quick task
    int seconds = 0;
    bool repeat = false; // repeats once, then repeat is switched off
};

} // namespace

// A day in the life of the countdown: 86,400 ticks of a fake clock and 10,000 countdowns that run
// out, half of them with "Repeat Alarm", through the sound player and the fake audio library.
class TestLongRun : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void day_allAlarmsOnTheirSecond_memoryFlat()
    {
        AppPath = dir.path() + QLatin1Char('/');
        AppName = QStringLiteral("brevimo");
        DefaultStartFile = QStringLiteral("start.wav");
        DefaultAlarmFile = QStringLiteral("alarm.wav");
        DefaultBackFile = QStringLiteral("back.wav");
        SoundStart = SoundAlarm = SoundBack = QString();
        SoundPlayBG = false;
        TQuickTaskList tasks;
        for (int i = 0; i < 8; ++i) {
            const QString sound = i == 7 ? QStringLiteral("alarm-gone.wav") : QStringLiteral("alarm-%1.wav").arg(i);
            tasks.append({QStringLiteral("Task %1").arg(i), i + 1, sound, QStringLiteral("back-%1.ogg").arg(i),
                          i % 2 == 0, i % 3 == 0, i % 4 == 1});
        }
        for (const TQuickTaskInfo& t : std::as_const(tasks)) {
            if (t.Sound != QLatin1String("alarm-gone.wav"))
                QVERIFY(writeFile(AppPath + t.Sound, {}));
            QVERIFY(writeFile(AppPath + t.Back, {}));
        }
        for (const QString& name : {DefaultStartFile, DefaultAlarmFile, DefaultBackFile})
            QVERIFY(writeFile(AppPath + name, {}));

        // The day's plan: countdowns one after another, with up to two idle ticks between them.
        QRandomGenerator random(20261216);
        QList<Countdown> plan;
        QList<int> expectedAlarms;
        int next = 2;
        for (int i = 0; i < 10000; ++i) {
            Countdown c;
            c.start = next;
            const quint32 kind = random.bounded(200u);
            if (kind < 3)
                c.preset = 0; // 15 s
            else if (kind < 4)
                c.preset = 1; // 30 s
            else
                c.task = int(random.bounded(quint32(tasks.size())));
            c.seconds = c.preset >= 0 ? CountdownController::kPresetSeconds[c.preset] : tasks[c.task].Time;
            c.repeat = i % 2 == 1;
            expectedAlarms << c.start + c.seconds - 1;
            if (c.repeat)
                expectedAlarms << c.start + 2 * c.seconds - 1;
            next = expectedAlarms.last() + 1 + int(random.bounded(3u));
            plan << c;
        }
        QVERIFY2(next <= kDay, qPrintable(QStringLiteral("the plan needs %1 ticks").arg(next)));

        TimedAudio audio;
        QuickHost host;
        TChannels channels;
        SoundPlayer player(audio, host, channels);
        PlayerServices services(player);
        TickClock tickClock(audio.tick);
        FakeCountdownView view;
        CountdownController controller(view, services, tickClock, tasks, channels);
        view.controller = &controller;
        player.InitAudio();
        controller.reset();
        controller.timerTimer(Sender::MainForm);

        QElapsedTimer clock;
        clock.start();
        // Nothing that the test itself keeps may grow during the day.
        QList<qint64> heap; // at the end of each hour
        heap.reserve(kDay / kHour);
        audio.alarmTicks.reserve(expectedAlarms.size() + 1);
        qsizetype planned = 0;
        for (int t = 1; t <= kDay; ++t) {
            audio.tick = t;
            if (planned < plan.size() && plan[planned].start == t) {
                const Countdown& c = plan[planned++];
                tickClock.clicking = true;
                controller.chkAlarmRepeatClick(c.repeat);
                if (c.preset >= 0) {
                    view.quickTimer = c.preset;
                    controller.grpQuickTimerClick(Sender::QuickTimer);
                } else {
                    view.quickTask = c.task;
                    controller.lstQuickTaskClick(Sender::QuickTask);
                }
                tickClock.clicking = false;
            } else if (controller.remaining < 0 && t % 7 == 0) {
                controller.btnTimerClearClick(Sender::TimerClear); // idle: clearing changes nothing
            }
            controller.timerTimer(Sender::Timer);
            // Once a repeating countdown has fired, the user switches repeat off: its next run is the last.
            const Countdown& current = plan[qMax<qsizetype>(planned - 1, 0)];
            if (controller.options().repeat && !audio.alarmTicks.isEmpty() && audio.alarmTicks.last() == t &&
                t == current.start + current.seconds - 1)
                controller.chkAlarmRepeatClick(false);
            audio.advanceSecond();
            if (t % kHour == 0)
                heap << liveHeapBytes();
        }
        const double seconds = clock.elapsed() / 1000.0;

        QCOMPARE(host.errors, QStringList());
        QCOMPARE(audio.alarmTicks.size(), expectedAlarms.size());
        int late = 0;
        for (qsizetype i = 0; i < expectedAlarms.size(); ++i)
            late += audio.alarmTicks[i] != expectedAlarms[i];
        QCOMPARE(audio.alarmTicks, expectedAlarms);
        QVERIFY2(audio.streams.size() <= 1, qPrintable(QString::number(audio.streams.size())));

        const qint64 growth = heap.last() - heap.first();
        qInfo("%d ticks, %lld countdowns (%lld with repeat), %lld alarms, %d off their second, %d alarm dialogs; "
              "live heap after hour 1: %lld bytes, after hour 24: %lld bytes (growth %lld, allowed %lld; "
              "hourly from %lld to %lld); %.1f s",
              kDay, qint64(plan.size()), qint64(plan.size() / 2), qint64(audio.alarmTicks.size()), late, host.dialogs,
              heap.first(), heap.last(), growth, kHeapSlack, *std::min_element(heap.begin(), heap.end()),
              *std::max_element(heap.begin(), heap.end()), seconds);
        QVERIFY2(growth <= kHeapSlack, qPrintable(QStringLiteral("the live heap grew by %1 bytes").arg(growth)));
    }
};

QTEST_GUILESS_MAIN(TestLongRun)
#include "TestLongRun.moc"
