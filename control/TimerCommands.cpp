/*
 * Carries out parsed commands on a timer's countdown and turns the result into an exit status and
 * text. CommandRunner::run picks the timer and then either calls the countdown itself, so that a
 * refusal reaches the client, or goes through applyTo, which ignores refusals and reports a failed
 * start as a Problem. A Problem ends as status 2 and a Refusal as status 1. The free functions
 * hold no state, and the settings' task list is read afresh for each command.
 */
#include "control/TimerCommands.h"

#include "common/Gettext.h"
#include "countdown/TimerList.h"
#include "settings/Settings.h"
#include "settings/TaskComparer.h"

using gnugettext::N_;

namespace control {

namespace {

Outcome failure(int status, const QString& message)
{
    return Outcome{status, {}, message};
}

// Refusal::None gives a default Outcome, status 0 with no text, so a countdown's answer can be
// passed in unchecked.
Outcome refused(Refusal refusal)
{
    return refusal == Refusal::None ? Outcome{} : failure(1, refusalMessage(refusal));
}

// A command refused as bad input; nothing when there is no problem.
Outcome invalid(const Problem& problem)
{
    return problem.isEmpty() ? Outcome{} : failure(2, problem.message());
}

QString statusLine(const Countdown& countdown)
{
    // For example "counting 90", or "paused 90 alarm" while an earlier alarm still waits to be
    // acknowledged.
    QString line = QStringLiteral("%1 %2").arg(stateName(countdown.state())).arg(countdown.secondsLeft());
    if (countdown.alarmShowing())
        line += QStringLiteral(" alarm");
    return line;
}

void raiseWindow(Timer& timer, const Raise& raise)
{
    // An empty std::function throws when called, so a caller that has no window to raise can pass
    // one.
    if (raise)
        raise(timer, QString());
}

} // namespace

QString stateName(CountdownState state)
{
    switch (state) {
    case CountdownState::Counting:
        return QStringLiteral("counting");
    case CountdownState::Paused:
        return QStringLiteral("paused");
    case CountdownState::Idle:
        break;
    }
    return QStringLiteral("idle");
}

QString timerTitle(const Timer& timer)
{
    const QString title = timer.countdown().title();
    return title.isEmpty() ? timer.name() : title;
}

Problem lengthProblem(const QString& seconds)
{
    return Problem{N_("A countdown lasts from 1 second to 99:59:59 (359999 seconds), not %s"), seconds};
}

Problem unknownTaskProblem(const QString& caption)
{
    return Problem{N_("No quick task named \"%s\""), caption};
}

QString noTimerMessage(int number)
{
    return gnugettext::format(gnugettext::gettext(N_("No timer %s is open")), {QString::number(number)});
}

QString refusalMessage(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::NothingPaused:
        return gnugettext::gettext("Nothing is paused.");
    case Refusal::NothingCounting:
        return gnugettext::gettext("Nothing is counting.");
    case Refusal::NoAlarm:
        return gnugettext::gettext("No alarm is showing.");
    }
    return {};
}

Timer* alarmTimer(const TimerList& timers)
{
    Timer* latest = nullptr;
    for (Timer* timer : timers.timers()) {
        const Countdown& countdown = timer->countdown();
        // The >= lets a later list entry win a tie: if the first and third timers both show alarms
        // due at 10:00, the third is returned.
        if (countdown.alarmShowing() && (!latest || countdown.alarm().due >= latest->countdown().alarm().due))
            latest = timer;
    }
    return latest;
}

int findTask(const TQuickTaskList& tasks, const QString& caption)
{
    // Only the caption is filled in, so the match rests on how the comparer orders captions; of
    // several equal ones the first in the list is returned.
    const TComparerTask comparer;
    TQuickTaskInfo wanted;
    wanted.Caption = caption;
    for (int i = 0; i < tasks.size(); ++i)
        if (comparer.Compare(tasks.at(i), wanted) == 0)
            return i;
    return -1;
}

Problem startOn(Timer& timer, const Raise& raise, int seconds, const QString& title, CountdownOptions options,
                const QTime& until, bool tomorrow)
{
    // A valid until wins over seconds. startUntil() refuses only an invalid time, so a failure
    // here comes from start(), and seconds is the value to report.
    Countdown& countdown = timer.countdown();
    const bool started = until.isValid() ? countdown.startUntil(until, title, options, tomorrow)
                                         : countdown.start(seconds, title, options);
    if (!started)
        return lengthProblem(QString::number(seconds));
    raiseWindow(timer, raise);
    return {};
}

Problem startTaskOn(Timer& timer, const Raise& raise, const TQuickTaskList& tasks, const QString& caption,
                    CountdownOptions options)
{
    const int index = findTask(tasks, caption);
    // The index comes from tasks, but startTask() looks it up in the countdown's own settings, so
    // both must be the same list. The || keeps -1 from reaching startTask().
    if (index < 0 || !timer.countdown().startTask(index, options))
        return unknownTaskProblem(caption);
    raiseWindow(timer, raise);
    return {};
}

Problem applyTo(Timer& timer, const Raise& raise, const TQuickTaskList& tasks, const Command& command,
                const Remember& remember)
{
    using Action = Command::Action;
    const CountdownOptions options{command.repeat, command.shutdown, command.warnSeconds};
    Countdown& countdown = timer.countdown();
    switch (command.action) {
    case Action::Start: {
        const Problem problem =
            startOn(timer, raise, command.seconds, command.title, options, command.until, command.tomorrow);
        // Remembered after the start has succeeded, so a refused length does not enter the recent
        // timers.
        if (problem.isEmpty() && remember && !command.typed.isEmpty())
            remember(command.typed);
        return problem;
    }
    case Action::StartTask:
        return startTaskOn(timer, raise, tasks, command.task, options);
    case Action::Pause:
        // The Refusal is dropped here and in the cases below; run() calls the countdown itself
        // where the client has to hear of it.
        countdown.pause();
        break;
    case Action::Resume:
        countdown.resume();
        break;
    case Action::Toggle:
        countdown.togglePause();
        break;
    case Action::Clear:
        countdown.clear();
        break;
    case Action::Snooze:
        countdown.snooze(command.seconds);
        break;
    case Action::Show:
        raiseWindow(timer, raise);
        break;
    case Action::Status:
    case Action::List:
    case Action::Help:
    case Action::Version:
        break;
    }
    return {};
}

CommandRunner::CommandRunner(TimerList& timers, const Settings& settings, Raise raise, Remember remember)
    : m_timers(timers), m_settings(settings), m_raise(std::move(raise)), m_remember(std::move(remember))
{
}

Outcome CommandRunner::start(Timer& timer, const Command& command) const
{
    return invalid(applyTo(timer, m_raise, m_settings.tasks(), command, m_remember));
}

Outcome CommandRunner::run(const Command& command) const
{
    using Action = Command::Action;
    const TQuickTaskList& tasks = m_settings.tasks();
    // Even --new and --timer N need one open timer: without any, the answer is status 1 before the
    // rest is looked at.
    Timer* target = m_timers.first();
    if (!target)
        return failure(1, gnugettext::gettext(N_("No Brevimo is running")));
    if (command.timer > 0) {
        target = m_timers.find(command.timer);
        // A number that matches no timer is a bad request, status 2. This comes before --new, so
        // nothing opens then either.
        if (!target)
            return failure(2, noTimerMessage(command.timer));
    }
    if (command.newTimer) {
        // Everything is checked before the window opens: a bad request opens nothing.
        int taskIndex = -1;
        // The assignment runs for StartTask alone; for other actions taskIndex stays -1 and so
        // adds nothing to the name below.
        if (command.action == Action::StartTask && (taskIndex = findTask(tasks, command.task)) < 0)
            return invalid(unknownTaskProblem(command.task));
        // A title wins, then the caption as it is saved, which may differ from the one typed;
        // otherwise the name is empty.
        const QString name = !command.title.isEmpty() ? command.title
                             : taskIndex >= 0         ? tasks.at(taskIndex).Caption
                                                      : QString();
        Timer& opened = m_timers.open(name);
        return command.action == Action::Show ? Outcome{} : start(opened, command);
    }
    // Handled before the switch because without a number the target is the timer with the alarm,
    // not the first one.
    if (command.action == Action::Snooze) {
        // Without --timer, the timer whose alarm shows.
        if (command.timer <= 0)
            target = alarmTimer(m_timers);
        return refused(target ? target->countdown().snooze(command.seconds) : Refusal::NoAlarm);
    }
    Countdown& countdown = target->countdown();
    switch (command.action) {
    case Action::Status:
        return Outcome{0, {statusLine(countdown)}, {}};
    case Action::List: {
        // The title is the last argument, so a "%1" inside it is not filled in by a later arg().
        // Trimming removes the space left by an empty title: "2 counting 90".
        Outcome outcome;
        for (const Timer* t : m_timers.timers())
            outcome.output << QStringLiteral("%1 %2 %3 %4")
                                  .arg(t->number())
                                  .arg(stateName(t->countdown().state()))
                                  .arg(t->countdown().secondsLeft())
                                  .arg(timerTitle(*t))
                                  .trimmed();
        return outcome;
    }
    case Action::Start:
    case Action::StartTask:
        return start(*target, command);
    case Action::Pause:
        return refused(countdown.pause());
    case Action::Resume:
        return refused(countdown.resume());
    case Action::Toggle:
        return refused(countdown.togglePause());
    // Neither can be refused, so the Problem that applyTo returns is empty and is ignored.
    case Action::Clear:
    case Action::Show:
        applyTo(*target, m_raise, tasks, command);
        break;
    case Action::Snooze:
    case Action::Help:
    case Action::Version:
        break;
    }
    return {};
}

} // namespace control
