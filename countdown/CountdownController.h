#pragma once

#include "common/Channels.h"
#include "common/QuickTask.h"
#include "countdown/CountdownClock.h"
#include "countdown/CountdownRecord.h"
#include "countdown/CountdownServices.h"
#include "countdown/CountdownView.h"

#include <QDateTime>
#include <QObject>

#include <array>

enum class CountdownState {
    Idle,     // no countdown: the clock shows (also after an expiry without restart)
    Counting, // a countdown runs
    Paused,   // a countdown is held; it never expires while held
};

// What expiry does besides the alarm: Repeat Alarm restarts the same countdown, Shutdown powers the
// machine off instead. A countdown carries its own; without one, the window's boxes show the user's.
struct CountdownOptions
{
    bool repeat = false;
    bool shutdown = false;

    CountdownOptions operator|(const CountdownOptions& other) const
    {
        return {repeat || other.repeat, shutdown || other.shutdown};
    }
    friend bool operator==(const CountdownOptions&, const CountdownOptions&) = default;
};

// Why a command changed nothing.
enum class Refusal {
    None,
    NothingCounting, // pause or toggle without a running countdown
    NothingPaused,   // resume without a held countdown
};

// The one countdown of the program: the once-a-second tick, the track bar, the quick timers, the
// quick tasks and the clear button.
//
// A countdown is its due moment: on the steady clock for a length, on the wall clock for a time of
// day (re-aimed at every tick, so that a change of the clock moves it). The tick only shows the time
// left by the clock, once a second, aimed at the second's turn; after a gap (a late tick, a held
// program, a sleeping machine) it shows what the clock says and expires at once when the moment
// has passed. A held countdown keeps its time.
//
// Two ways in: the window's handlers (named after the controls that raise them), and a small command
// API for every other client (tray, D-Bus, command line). Both end in the same steps. The read side
// (state, seconds left, length, title, options, end time, whether an alarm shows) announces every
// change through changed(), and the window's selections and boxes are set from it.
//
// The alarm is a state of its own beside the countdown: the dialog opens and the tick returns, so a
// countdown can run (and be started, held or cleared) while an alarm shows. Nothing here waits for
// a dialog. GUI thread only.
class CountdownController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTrackMax = 240;
    static constexpr int kSecondsPerPosition = 60;
    static constexpr quint32 kPowerOffFlags = 0x8 | 0x4; // power off, forcing other programs to close
    static constexpr std::array<int, 10> kPresetSeconds = {15, 30, 60, 300, 600, 900, 1800, 2700, 3600, 5400};
    // The longest countdown a command may start: 99:59:59.
    static constexpr int kMaxCommandSeconds = 99 * 3600 + 59 * 60 + 59;
    // A tick this many milliseconds before a second's turn counts as on it (timers round).
    static constexpr qint64 kSlackMs = 3;
    // A tick further than this from its second's turn aims the next one at the turn.
    static constexpr qint64 kAimMs = 5;
    // An alarm later than this says when it was due.
    static constexpr qint64 kLateMs = 5000;

    CountdownController(ICountdownView& view, ICountdownServices& services, const ICountdownClock& clock,
                        const TQuickTaskList& tasks, TChannels& channels, QObject* parent = nullptr);

    // The window's creation: no countdown, nothing held, the track bar at 0. The window then loads
    // the settings and runs one tick with Sender::MainForm to show the clock.
    void reset();

    // Handlers of the window's controls.
    void timerTimer(Sender sender);
    void trackTimerChange(Sender sender);
    void trackTimerKeyDown();
    void trackTimerKeyUp();
    void trackTimerMouseDown();
    void trackTimerMouseUp();
    void grpQuickTimerClick(Sender sender);
    void lstQuickTaskClick(Sender sender);
    void btnTimerClearClick(Sender sender);
    // The user ticked or unticked a box: the running countdown's option, and the user's own for the
    // countdowns to come.
    void chkAlarmRepeatClick(bool checked);
    void chkAlarmShutdownClick(bool checked);

    // Commands. Each returns false, changing nothing, when its arguments are out of range. extra adds
    // options to the user's own for the countdown started, and for it alone.
    // A countdown of seconds (1 to kMaxCommandSeconds) whose alarm carries title like a task's
    // caption; with Repeat Alarm it restarts with the same length and title.
    bool start(int seconds, const QString& title = QString(), CountdownOptions extra = {});
    // A countdown to the next time the local clock shows time; it follows changes of the clock.
    bool startUntil(const QTime& time, const QString& title = QString(), CountdownOptions extra = {});
    // The quick timer, or the quick task of the saved list, at index, as if the user had chosen it.
    bool startQuickTimer(int index, CountdownOptions extra = {});
    bool startQuickTask(int index, CountdownOptions extra = {});
    // Pause and resume act on a running countdown, whether or not an alarm shows; what they refuse
    // says why.
    Refusal pause();
    Refusal resume();
    Refusal togglePause();
    // Ends the countdown, its sounds and a showing alarm, as the clear button does, but leaves the
    // focus alone.
    void clear();
    // The alarm dialog was closed, whichever way: the alarm is over.
    void alarmAcknowledged();

    // The countdown and a showing alarm as a restart needs them.
    CountdownRecords records() const;
    // Takes up what a program that ended left: a countdown still ahead goes on by the clock, a held one
    // stays held, one whose end passed sounds its alarm at once, saying when it was due (up to
    // kRestoreAlarmMs late; later, a notification says it ended and nothing sounds). A power-off that
    // is past never powers off. A quick task is found again by its caption.
    void restore(const CountdownRecords& records);
    static constexpr qint64 kRestoreAlarmMs = 12 * 3600 * 1000;
    // A running quick-task countdown follows its task when the saved task list changes under it.
    // moved holds, for each index before the change, the index now (-1: removed). A countdown whose
    // task was removed ends as the clear button ends it, without taking the focus.
    void tasksChanged(const QList<int>& moved);

    // Read side.
    CountdownState state() const;
    bool alarmShowing() const { return m_alarmShowing; }
    // Seconds shown on the display while a countdown runs or is held; 0 otherwise.
    int secondsLeft() const { return remaining > 0 ? remaining : 0; }
    // The length the running or held countdown was started with; 0 without one.
    int length() const;
    // The quick task's caption, or the title a command gave; empty for the others.
    QString title() const;
    // The running countdown's options; without one, the user's own.
    CountdownOptions options() const;
    // When the running countdown is due to end, by the wall clock; null while none runs.
    QDateTime endTime() const;
    // The local date and time by the countdown's clock.
    QDateTime wallNow() const { return m_clock.wallNow(); }
    // Milliseconds until the running countdown is due (what is left of a held one); 0 without one.
    qint64 msLeft() const;
    // The quick timer or quick task that runs, -1 for none.
    int runningPreset() const { return countdownActive() ? m_preset : -1; }
    int runningTask() const { return countdownActive() && TaskMode ? TaskIndex : -1; }

    // Seconds left; negative while no countdown runs, 0 when the next tick is the expiry.
    int remaining = -1;
    // No tick has counted since the countdown was set, cleared or ended with a single alarm; the
    // display is navy while true and red while false.
    bool CountdownIdle = true;
    bool TaskMode = false;     // started from a quick task
    int TaskIndex = -1;        // the quick task last started; an index into the saved list
    bool SLIDESETTING = false; // a key or button is held on the track bar

signals:
    // Something of the read side changed: a state, a second, the length, the title, the options or
    // the alarm.
    void changed();
    // What records() gives has changed (a start, a pause, an expiry, an alarm closed...); never for a
    // mere new second.
    void recordsChanged();

private:
    // What an expiry plays, taken when it expires.
    struct Alarm
    {
        QString file;
        bool loop = true;
        bool popup = true;
        QString caption;
    };
    enum class Kind { None, Track, Preset, Task, Command };

    bool countdownActive() const { return remaining >= 0; }
    const TQuickTaskInfo* task() const;
    bool alarmOf(Alarm& alarm) const;
    void playOpeningSound();
    void playAlarm(const Alarm& alarm, const QString& note = QString(), qint64 lateMs = 0);
    void expire(qint64 lateMs);
    // Shows the time left; false when the countdown is due.
    bool showLeft();
    // Aims the next tick at the turn of the second shown.
    void aimTick(qint64 left, bool always);
    void shutDown();
    void powerOffRefused(PowerOffResult result, const Alarm* alarm);
    // Every start ends in here: a held countdown is let go, the length and options are taken.
    void beginStart(int seconds, Kind kind, CountdownOptions options);
    void startPreset(int index, CountdownOptions options);
    void startTask(int index, CountdownOptions options);
    void startCommand(int seconds, const QString& title, CountdownOptions options);
    // What the clear button does, but for the focus.
    void clearCountdown();
    // The countdown is over: no kind, no title, no options of its own.
    void endCountdown();
    void letGo();
    void finish();
    // The window's selections and boxes show the state.
    void showChoices();
    void announce();

    ICountdownView& m_view;
    ICountdownServices& m_services;
    const ICountdownClock& m_clock;
    const TQuickTaskList& m_tasks;
    TChannels& m_channels;

    Kind m_kind = Kind::None;
    int m_preset = -1; // the quick timer that runs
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
    // The showing alarm, for the record.
    QString m_alarmCaption;
    QDateTime m_alarmDue;
    // What recordsChanged() last stood for.
    QList<qint64> m_recordKey;
};
