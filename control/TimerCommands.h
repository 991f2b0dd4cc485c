#pragma once

#include "common/QuickTask.h"
#include "control/CommandLine.h"
#include "countdown/Countdown.h"

#include <QStringList>

#include <functional>

class Settings;
class Timer;
class TimerList;

// The commands that outside clients give a timer, carried out the same way whichever channel brings
// them: the session bus on Linux, the local socket on Windows, or the program's own command line.
// They reach the timers through the list of open timers and each timer's countdown, never a window.
namespace control {

// Brings a timer's window forward, with a launcher's activation token (empty: none).
using Raise = std::function<void(Timer& timer, const QString& token)>;
// Keeps the text of a countdown that was typed (Command::typed) among the recent timers.
using Remember = std::function<void(const QString& typed)>;

// "idle", "counting" or "paused".
QString stateName(CountdownState state);
// What --list and the D-Bus Title say a timer is called: its countdown's title, else the name its
// window was opened with; empty for a numbered timer without a titled countdown.
QString timerTitle(const Timer& timer);
// A length outside what a command may start.
Problem lengthProblem(const QString& seconds);
// A quick task that the saved list does not have.
Problem unknownTaskProblem(const QString& caption);
// --timer with a number that no open window has, translated.
QString noTimerMessage(int number);
// Why a command changed nothing ("Nothing is counting."), translated; empty for Refusal::None.
QString refusalMessage(Refusal refusal);
// The index of the quick task whose caption orders like caption, or -1.
int findTask(const TQuickTaskList& tasks, const QString& caption);
// The timer whose alarm shows, the latest one when several do; null when none does.
Timer* alarmTimer(const TimerList& timers);

// Starts a countdown of seconds (or to until, when valid: on tomorrow's date with tomorrow) on timer and
// brings its window forward.
Problem startOn(Timer& timer, const Raise& raise, int seconds, const QString& title, CountdownOptions options,
                const QTime& until = QTime(), bool tomorrow = false);
// Starts the saved quick task named caption on timer and brings its window forward.
Problem startTaskOn(Timer& timer, const Raise& raise, const TQuickTaskList& tasks, const QString& caption,
                    CountdownOptions options);
// Carries out a command of a start's own command line on timer; a countdown started as it was typed
// is kept with remember. Only a start can fail; a pause with nothing counting and the like change
// nothing and say nothing.
Problem applyTo(Timer& timer, const Raise& raise, const TQuickTaskList& tasks, const Command& command,
                const Remember& remember = {});

// What a command handed over by a later start printed, and the status that start ends with: 0 when
// done, 2 for a command refused as bad, 1 for one that changes nothing.
struct Outcome
{
    int status = 0;
    QStringList output; // lines for standard output
    QString error;      // one line for standard error, empty when none
};

// Carries out the commands that later starts hand over, with the texts and statuses that the
// command line promises (--status, --list, --timer N, --new and the rest). Lives on the GUI thread.
class CommandRunner
{
public:
    // A typed countdown that starts is given to remember.
    CommandRunner(TimerList& timers, const Settings& settings, Raise raise, Remember remember = {});

    Outcome run(const Command& command) const;

private:
    Outcome start(Timer& timer, const Command& command) const;

    TimerList& m_timers;
    const Settings& m_settings;
    Raise m_raise;
    Remember m_remember;
};

} // namespace control
