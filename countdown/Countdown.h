#pragma once

#include "countdown/Clock.h"
#include "countdown/CountdownRecord.h"
#include "countdown/CountdownServices.h"

#include <QDateTime>
#include <QObject>

#include <optional>

class Settings;
class Ticker;
struct TQuickTaskInfo;

enum class CountdownState {
    Idle,     // no countdown: the clock shows (also after an expiry without restart)
    Counting, // a countdown runs
    Paused,   // a countdown is held; it never expires while held
};

// How the countdown that runs was started. Snooze: an alarm snoozed, which sounds again at its end.
enum class CountdownKind { None, Track, Preset, Task, Command, Snooze };

// What expiry does besides the alarm: Repeat Alarm restarts the same countdown, Shutdown powers the
// machine off instead; and the warning before the end. A countdown carries its own; without one, the
// user's own stand.
struct CountdownOptions
{
    bool repeat = false;
    bool shutdown = false;
    // Seconds before the end at which the warning comes; 0: none; -1: as the quick task or the
    // options dialog says.
    int warnSeconds = -1;

    // Both options, and the other's warning where it gives one.
    CountdownOptions operator|(const CountdownOptions& other) const
    {
        return {repeat || other.repeat, shutdown || other.shutdown,
                other.warnSeconds >= 0 ? other.warnSeconds : warnSeconds};
    }
    friend bool operator==(const CountdownOptions&, const CountdownOptions&) = default;
};

// Why a command changed nothing.
enum class Refusal {
    None,
    NothingCounting, // pause or toggle without a running countdown
    NothingPaused,   // resume without a held countdown
    NoAlarm,         // snooze without a showing alarm
};

// The alarm that waits to be acknowledged, as its dialog and notification show it.
struct CountdownAlarm
{
    QString caption; // the quick task's caption or the command's title; empty for the others
    QString note;    // lines below the text: when it was due, why there was no power-off, a command
                     // that could not run, that its sound has ended by itself
    QDateTime due;   // when it was due, local: the dialog counts the time since

    friend bool operator==(const CountdownAlarm&, const CountdownAlarm&) = default;
};

// One timer's countdown: started with the track bar, a quick timer, a quick task or a command; held,
// resumed, cleared; at its end the alarm, a restart or the power-off.
//
// A countdown is its due moment: on the steady clock for a length, on the wall clock for a time of
// day (re-aimed at every tick, so that a change of the clock moves it). Its tick (the program's one
// Ticker, below every window) only shows the time left by the clock, once a second, aimed at the
// second's turn; after a gap (a late tick, a held program, a sleeping machine) it shows what the
// clock says and expires at once when the moment has passed. A held countdown keeps its time.
//
// The read side is properties, each with a change signal of its own, emitted once a command or a
// tick has done all it does; the verbs are the commands of every client (the window's presenter,
// the tray, D-Bus, the command line). It never calls into a window: the sounds, the power-off and
// the notifications go through ICountdownServices, the settings are read from Settings.
//
// The alarm is a state of its own beside the countdown: it shows (alarmShowing) until it is
// acknowledged or snoozed, and a countdown can run, be started, held or cleared meanwhile. Around it:
// the warning before the end (a notification and a short sound, once, at its moment of a running
// countdown), the alarm's loudness (its volume and rise, from the task or the settings' defaults), the
// end of its sound after its time (the alarm still shows, its note says so), and a quick task's
// command, run as its alarm sounds when the settings file may supply commands. Nothing here waits for
// anyone. GUI thread only.
class Countdown : public QObject
{
    Q_OBJECT
    Q_PROPERTY(CountdownState state READ state NOTIFY stateChanged)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)
    Q_PROPERTY(int length READ length NOTIFY lengthChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool repeat READ repeat WRITE setRepeat NOTIFY repeatChanged)
    Q_PROPERTY(bool shutdown READ shutdown WRITE setShutdown NOTIFY shutdownChanged)
    Q_PROPERTY(QDateTime endTime READ endTime NOTIFY endTimeChanged)
    Q_PROPERTY(bool alarmShowing READ alarmShowing NOTIFY alarmShowingChanged)
    Q_PROPERTY(CountdownKind running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool firstTickPending READ firstTickPending NOTIFY firstTickPendingChanged)
public:
    // The track bar: one position a minute, 0 to 240.
    static constexpr int kTrackMax = 240;
    static constexpr int kSecondsPerPosition = 60;
    // The longest countdown a command may start: 99:59:59.
    static constexpr int kMaxCommandSeconds = 99 * 3600 + 59 * 60 + 59;
    // A tick this many milliseconds before a second's turn counts as on it (timers round).
    static constexpr qint64 kSlackMs = 3;
    // A tick further than this from its second's turn aims the next one at the turn.
    static constexpr qint64 kAimMs = 5;
    // An alarm later than this says when it was due.
    static constexpr qint64 kLateMs = 5000;
    // A countdown that ended while the program was not running sounds its alarm at a restart up to
    // this late; later, a notification says so and nothing sounds.
    static constexpr qint64 kRestoreAlarmMs = 12 * 3600 * 1000;

    // Idle, ticking for the clock from now on. settings gives the sounds and the quick tasks, and a
    // running quick-task countdown follows its task when the saved list changes.
    Countdown(Ticker& ticker, const Clock& clock, const Settings& settings, QObject* parent = nullptr);
    ~Countdown() override;

    // Where the countdown's sounds, power-off and notifications go; until set, nothing sounds.
    void setServices(ICountdownServices* services);
    // Its timer closed: no tick comes any more.
    void stopTicking();

    // The user's choices in the window, with the user's own options.
    // The quick timer at index (0..9; others do nothing).
    void choosePreset(int index);
    // The quick task at index of the saved list; an index past its end is a range error (AppError),
    // and nothing starts.
    void chooseTask(int index);
    // The track bar was let go at position: that many minutes, or at 0 the end of the countdown (its
    // sounds play on).
    void setLengthFromSlider(int position);
    // The thumb moved by a key: the quick timer that runs is no longer what a repeat restarts.
    void releasePreset();

    // Commands. Each returns false, changing nothing, when its arguments are out of range. extra adds
    // options to the user's own for the countdown started, and for it alone.
    // A countdown of seconds (1 to kMaxCommandSeconds) whose alarm carries title like a task's
    // caption; with Repeat Alarm it restarts with the same length and title.
    bool start(int seconds, const QString& title = QString(), CountdownOptions extra = {});
    // A countdown to the next time the local clock shows time, or with tomorrow to time on the day
    // after today's date ("tomorrow 9:00", even while today's 9:00 is ahead); it follows changes of
    // the clock, and a repeat counts to the next time the clock shows time.
    bool startUntil(const QTime& time, const QString& title = QString(), CountdownOptions extra = {},
                    bool tomorrow = false);
    // The quick timer, or the quick task of the saved list, at index.
    bool startPreset(int index, CountdownOptions extra = {});
    bool startTask(int index, CountdownOptions extra = {});
    // Pause and resume act on a running countdown, whether or not an alarm shows; what they refuse
    // says why.
    Refusal pause();
    Refusal resume();
    Refusal togglePause();
    // Ends the countdown, its sounds and a showing alarm.
    void clear();
    // The alarm's dialog was answered (or its notification): the alarm is over and its sound ends.
    void acknowledgeAlarm();
    // Acknowledges the showing alarm and starts it again as a countdown of seconds (0: the snooze
    // length of the settings; at most kMaxCommandSeconds): at its end the same alarm sounds, with its
    // caption, sound, loop, popup and loudness, and without Repeat Alarm or Shutdown. It replaces the
    // countdown that runs, as any start does, and plays no opening sound.
    Refusal snooze(int seconds = 0);
    // The user ticked or unticked a box: the running countdown's option, and the user's own for the
    // countdowns to come.
    void setRepeat(bool on);
    void setShutdown(bool on);

    // The countdown and a showing alarm as a restart needs them; nothing when there is neither.
    std::optional<CountdownRecord> record() const;
    // Takes up what a program that ended left: a countdown still ahead goes on by the clock, a held one
    // stays held, one whose end passed sounds its alarm at once, saying when it was due (up to
    // kRestoreAlarmMs late; later, a notification says it ended and nothing sounds). A power-off that
    // is past never powers off. A quick task is found again by its caption.
    void restore(const CountdownRecord& record);

    // Read side.
    CountdownState state() const;
    // Seconds shown while a countdown runs or is held; 0 otherwise.
    int secondsLeft() const { return m_remaining > 0 ? m_remaining : 0; }
    // The length the running or held countdown was started with; 0 without one.
    int length() const;
    // The quick task's caption, or the title a command gave; a snoozed alarm's caption with
    // " (snoozed)"; empty for the others.
    QString title() const;
    // The running countdown's options; without one, the user's own.
    CountdownOptions options() const;
    bool repeat() const { return options().repeat; }
    bool shutdown() const { return options().shutdown; }
    // When the running countdown is due to end, by the wall clock; null while none runs. Its change
    // signal comes when the countdown is due at another moment; a countdown of a length also ends
    // later or earlier by the wall clock when that clock is set, which its next second shows.
    QDateTime endTime() const;
    bool alarmShowing() const { return m_alarmShowing; }
    // The showing alarm; empty when none shows.
    CountdownAlarm alarm() const;
    // How the countdown that runs or is held was started; None without one.
    CountdownKind running() const;
    // The quick timer or quick task that runs, -1 for none.
    int runningPreset() const;
    int runningTask() const;
    // No tick has counted since the countdown was set, cleared, or ended with a single alarm: the
    // display shows navy while true, red while false (so the clock stays red after an alarm that
    // repeats nothing).
    bool firstTickPending() const { return m_firstTickPending; }
    // The local date and time by the countdown's clock.
    QDateTime wallNow() const { return m_clock.wallNow(); }
    // Milliseconds until the running countdown is due (what is left of a held one); 0 without one.
    qint64 msLeft() const;

signals:
    void stateChanged();
    void secondsLeftChanged();
    void lengthChanged();
    void titleChanged();
    void repeatChanged();
    void shutdownChanged();
    void endTimeChanged();
    void alarmShowingChanged();
    // What alarm() gives has changed: it shows or is gone, or its note has a new line.
    void alarmChanged();
    void runningChanged();
    void firstTickPendingChanged();
    // What record() gives has changed (a start, a pause, an expiry, an alarm acknowledged...); never
    // for a mere new second.
    void recordChanged();

    // Moments, for those who show them.
    // A countdown began with seconds left: a start, a restart at its end, one taken up again.
    void started(int seconds);
    // clear() ended it.
    void cleared();
    // It expired with a single alarm: nothing restarts, the clock comes back.
    void singleAlarm();
    // A tick found no countdown: the clock is to be shown. scheduled: the tick of the clock itself,
    // not the one that a start or a clear runs at once.
    void clockTick(bool scheduled);

private:
    // What an expiry plays, taken when it expires.
    struct Alarm
    {
        QString file;
        bool loop = true;
        bool popup = true; // it waits to be acknowledged
        QString caption;
        AlarmLoudness loudness;
        qint64 stopAfterMs = 0; // its sound ends by itself this long after it began; 0: never
        QString command;        // run as it sounds; empty: none
    };
    // Everything the read side shows, to tell what a command or a tick changed.
    struct Shown
    {
        CountdownState state = CountdownState::Idle;
        int secondsLeft = 0;
        int length = 0;
        QString title;
        CountdownOptions options;
        // What the end time is reckoned from: the due moment and the clock that holds it. Reckoning
        // the end time itself at every tick would ask for the local time zone once a second.
        QList<qint64> endKey;
        bool alarmShowing = false;
        CountdownAlarm alarm;
        CountdownKind running = CountdownKind::None;
        int runningPreset = -1;
        int runningTask = -1;
        bool firstTickPending = true;
        QList<qint64> recordKey;
    };

    bool countdownActive() const { return m_remaining >= 0; }
    const TQuickTaskInfo* task() const;
    bool alarmOf(Alarm& alarm) const;
    // The default alarm's sound and loudness, with caption; task, when given, brings its own.
    Alarm defaultAlarm(const QString& caption, const TQuickTaskInfo* task = nullptr) const;
    ICountdownServices& services() const;

    // The tick: scheduled by the Ticker, or run at once by a start or a clear.
    void tick(bool scheduled);
    void playOpeningSound();
    void playAlarm(const Alarm& alarm, const QString& note = QString(), qint64 lateMs = 0);
    // Runs the alarm's command; why it could not run, as the alarm's note says it; empty when it ran.
    QString runCommand(const Alarm& alarm);
    // The warning before the end, once its moment has come.
    void checkWarning();
    // The alarm's sound ends by itself once its time is up.
    void checkSilence();
    // The warning of a countdown of kind started with options.
    int warningOf(CountdownKind kind, CountdownOptions options) const;
    void expire(qint64 lateMs);
    // Shows the time left; false when the countdown is due.
    bool showLeft();
    // Aims the next tick at the turn of the second shown.
    void aimTick(qint64 left, bool always);
    void shutDown();
    void powerOffRefused(PowerOffResult result, const Alarm* alarm);
    // Every start ends in here: a held countdown is let go, the length and options are taken.
    void beginStart(int seconds, CountdownKind kind, CountdownOptions options);
    // The start's own first tick, at once, and a fresh period of ticks from now.
    void runFirstTick();
    // A fresh period of ticks from now, unless the timer has closed.
    void restartTicks();
    void startPresetNow(int index, CountdownOptions options);
    void startTaskNow(int index, CountdownOptions options);
    void startCommandNow(int seconds, const QString& title, CountdownOptions options);
    void startSnoozeNow(int seconds, const Alarm& alarm);
    // The countdown is over: no kind, no title, no options of its own.
    void endCountdown();
    void letGo();
    // The saved task list changed: moved gives each old index's new one.
    void tasksChanged(const QList<int>& moved);
    Shown shown() const;
    // Emits the change signal of every property that changed since the last time.
    void announce();
    // Holds the change signals back until the outermost command or tick is done, so that clients see
    // each command's end, not the steps inside it (a repeat's restart before its alarm).
    class Batch
    {
    public:
        explicit Batch(Countdown& countdown) : m_countdown(countdown) { ++m_countdown.m_depth; }
        ~Batch()
        {
            if (--m_countdown.m_depth == 0)
                m_countdown.announce();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Countdown& m_countdown;
    };

    Ticker& m_ticker;
    const Clock& m_clock;
    const Settings& m_settings;
    ICountdownServices* m_services = nullptr;
    int m_tick = 0; // this countdown's client of the ticker
    bool m_ticking = true;

    // Seconds left; negative while no countdown runs, 0 when the next tick is the expiry.
    int m_remaining = -1;
    bool m_firstTickPending = true;
    CountdownKind m_kind = CountdownKind::None;
    int m_preset = -1;    // the quick timer that runs
    int m_taskIndex = -1; // the quick task that runs; an index into the saved list
    bool m_paused = false;
    bool m_alarmShowing = false;
    int m_length = 0;
    QString m_title;                // of a command's countdown
    CountdownOptions m_options;     // of the countdown that runs
    CountdownOptions m_userOptions; // what the user ticked
    qint64 m_dueMs = 0;             // on the steady clock
    QDateTime m_wallDue;            // the moment of a countdown to a time of day; null for a length
    QTime m_untilTime;              // the time of day it counts to
    qint64 m_heldMs = 0;            // what is left of a held countdown
    // Counts starts and clears, so that an answer that comes later (a power-off refused) can tell
    // whether its countdown is still the one that runs.
    quint64 m_generation = 0;
    // The showing alarm, and what it plays.
    CountdownAlarm m_alarm;
    Alarm m_alarmSound;
    // What a snoozed alarm plays at its end.
    Alarm m_snoozed;
    // The running countdown's warning (seconds before its end; 0: none), and whether it came.
    int m_warnSeconds = 0;
    bool m_warned = false;
    // When the alarm's sound ends by itself, on the steady clock; -1: never. And after how long.
    qint64 m_silenceDueMs = -1;
    qint64 m_silenceAfterMs = 0;
    Shown m_shown;   // as last announced
    int m_depth = 0; // commands and ticks under way, one inside another
};
