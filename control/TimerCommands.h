#pragma once

#include "common/QuickTask.h"
#include "control/CommandLine.h"
#include "countdown/CountdownController.h"

#include <QStringList>

#include <functional>

// The commands that outside clients give a timer, carried out the same way whichever channel brings
// them: the session bus on Linux, the local socket on Windows, or the program's own command line.
namespace control {

// One open timer as the commands see it: its number (1 for the first window), its countdown, and how
// to bring its window forward.
struct TimerHandle
{
    int number = 0;
    CountdownController* controller = nullptr;
    std::function<void()> raise;
};

// "idle", "counting" or "paused".
QString stateName(CountdownState state);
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

// Starts a countdown of seconds (or to until, when valid) on timer and brings its window forward.
Problem startOn(const TimerHandle& timer, int seconds, const QString& title, CountdownOptions options,
                const QTime& until = QTime());
// Starts the saved quick task named caption on timer and brings its window forward.
Problem startTaskOn(const TimerHandle& timer, const TQuickTaskList& tasks, const QString& caption,
                    CountdownOptions options);
// Carries out a command of a start's own command line on timer. Only a start can fail; a pause with
// nothing counting and the like change nothing and say nothing.
Problem applyTo(const TimerHandle& timer, const TQuickTaskList& tasks, const Command& command);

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
    // The open timers, first window first.
    using Timers = std::function<QList<TimerHandle>()>;
    // Opens a timer window named name (empty: numbered) and returns it.
    using Opener = std::function<TimerHandle(const QString& name)>;

    CommandRunner(const TQuickTaskList& tasks, Timers timers, Opener opener);

    Outcome run(const Command& command) const;

private:
    const TQuickTaskList& m_tasks;
    Timers m_timers;
    Opener m_opener;
};

} // namespace control
