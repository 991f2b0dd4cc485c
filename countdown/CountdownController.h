#pragma once

#include "common/Channels.h"
#include "common/QuickTask.h"
#include "countdown/CountdownServices.h"
#include "countdown/CountdownView.h"

#include <QObject>
#include <QTime>

#include <array>

enum class CountdownState {
    Idle,     // no countdown: the clock shows (also after an expiry without restart)
    Counting, // a countdown runs
    Paused,   // a countdown is held; it never expires while held
    Alarm,    // an expired countdown's alarm is showing
};

// The one countdown of the program: the once-a-second tick, the track bar, the quick timers, the
// quick tasks and the clear button. It counts ticks, one second each; missed ticks are not made up.
//
// Two ways in: the window's handlers (named after the controls that raise them), and a small command
// API for every other client (tray, D-Bus, command line). Both end in the same steps. The read side
// (state, seconds left, length, title, end time) announces every change through changed().
//
// Handlers run on the GUI thread and may be re-entered through nested event loops (the alarm dialog
// and other modal dialogs keep the tick running). The only guard against re-entering is that
// trackTimerChange refuses to run while the timer is disabled, which only it does.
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

    CountdownController(ICountdownView& view, ICountdownServices& services, const TQuickTaskList& tasks,
                        TChannels& channels, QObject* parent = nullptr);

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

    // Commands. Each returns false, changing nothing, when its arguments are out of range.
    // A countdown of seconds (1 to kMaxCommandSeconds) whose alarm carries title like a task's
    // caption; with Repeat Alarm it restarts with the same length and title.
    bool start(int seconds, const QString& title = QString());
    // The quick timer or quick task at index, as if the user had chosen it.
    bool startQuickTimer(int index);
    bool startQuickTask(int index);
    // Pause and resume act on a running countdown only; they return whether they changed anything.
    bool pause();
    bool resume();
    bool togglePause();
    // Ends the countdown and its sounds, as the clear button does, but leaves the focus alone.
    void clear();

    // Read side.
    CountdownState state() const;
    // Seconds shown on the display while a countdown runs or is held; 0 otherwise.
    int secondsLeft() const { return remaining > 0 ? remaining : 0; }
    // The length the running or held countdown was started with; 0 without one.
    int length() const;
    // The quick task's caption, or the title a command gave; empty for the others.
    QString title() const;
    // When the running countdown is due to end, by the clock; null while none runs.
    QTime endTime() const;

    // A running quick-task countdown follows its task when the task list changes under it.
    // The task at index was removed: its own countdown ends as the clear button ends it, without
    // taking the focus; a later task moves up by one.
    void taskRemoved(int index);
    // The list was reordered and the countdown's task now stands at newIndex (-1: not found).
    void taskMoved(int newIndex);

    // Seconds left; negative while no countdown runs, 0 when the next tick is the expiry.
    int remaining = -1;
    // No tick has counted since the countdown was set, cleared or ended with a single alarm; the
    // display is navy while true and red while false.
    bool CountdownIdle = true;
    bool TaskMode = false; // started from a quick task
    int TaskIndex = -1;    // the quick task last started; an index, not a reference
    bool SLIDESETTING = false; // a key or button is held on the track bar

signals:
    // Something of the read side changed: a state, a second, the length or the title.
    void changed();

private:
    // What an expiry plays; copied, since the list may change while the alarm dialog is open.
    struct Alarm
    {
        QString file;
        bool loop = true;
        bool popup = true;
        QString caption;
    };

    const TQuickTaskInfo* task() const;
    bool alarmOf(Alarm& alarm) const;
    void playOpeningSound();
    void playAlarm();
    void expire();
    void shutDown();
    void powerOffRefused(const Alarm& alarm, quint64 expiredStart);
    // Every start ends in here: a held countdown is let go and the length is taken.
    void beginStart(int seconds, bool taskMode);
    // What the clear button does, but for the focus.
    void clearCountdown();
    void letGo();
    // No countdown of a command any more: no title, no length.
    void forgetCommand();
    void finish();

    ICountdownView& m_view;
    ICountdownServices& m_services;
    const TQuickTaskList& m_tasks;
    TChannels& m_channels;

    bool m_paused = false;
    bool m_alarmShowing = false;
    bool m_commanded = false; // started by start(): repeat restarts m_length with m_title
    int m_length = 0;
    QString m_title;
    QTime m_endTime;
    // Counts starts, so that steps after a modal alarm can tell whether a new countdown began while
    // it was open.
    quint64 m_starts = 0;
};
