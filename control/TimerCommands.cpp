#include "control/TimerCommands.h"

#include "common/Gettext.h"
#include "settings/TaskComparer.h"

#include <algorithm>

using gnugettext::N_;

namespace control {

namespace {

Outcome failure(int status, const QString& message)
{
    return Outcome{status, {}, message};
}

Outcome refused(Refusal refusal)
{
    return refusal == Refusal::None ? Outcome{} : failure(1, refusalMessage(refusal));
}

// A command refused as bad input; nothing when there is no problem.
Outcome invalid(const Problem& problem)
{
    return problem.isEmpty() ? Outcome{} : failure(2, problem.message());
}

QString statusLine(const CountdownController& controller)
{
    QString line = QStringLiteral("%1 %2").arg(stateName(controller.state())).arg(controller.secondsLeft());
    if (controller.alarmShowing())
        line += QStringLiteral(" alarm");
    return line;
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
    }
    return {};
}

int findTask(const TQuickTaskList& tasks, const QString& caption)
{
    const TComparerTask comparer;
    TQuickTaskInfo wanted;
    wanted.Caption = caption;
    for (int i = 0; i < tasks.size(); ++i)
        if (comparer.Compare(tasks.at(i), wanted) == 0)
            return i;
    return -1;
}

Problem startOn(const TimerHandle& timer, int seconds, const QString& title, CountdownOptions options,
                const QTime& until)
{
    const bool started = until.isValid() ? timer.controller->startUntil(until, title, options)
                                         : timer.controller->start(seconds, title, options);
    if (!started)
        return lengthProblem(QString::number(seconds));
    if (timer.raise)
        timer.raise();
    return {};
}

Problem startTaskOn(const TimerHandle& timer, const TQuickTaskList& tasks, const QString& caption,
                    CountdownOptions options)
{
    const int index = findTask(tasks, caption);
    if (index < 0 || !timer.controller->startQuickTask(index, options))
        return unknownTaskProblem(caption);
    if (timer.raise)
        timer.raise();
    return {};
}

Problem applyTo(const TimerHandle& timer, const TQuickTaskList& tasks, const Command& command)
{
    using Action = Command::Action;
    const CountdownOptions options{command.repeat, command.shutdown};
    switch (command.action) {
    case Action::Start:
        return startOn(timer, command.seconds, command.title, options, command.until);
    case Action::StartTask:
        return startTaskOn(timer, tasks, command.task, options);
    case Action::Pause:
        timer.controller->pause();
        break;
    case Action::Resume:
        timer.controller->resume();
        break;
    case Action::Toggle:
        timer.controller->togglePause();
        break;
    case Action::Clear:
        timer.controller->clear();
        break;
    case Action::Show:
        if (timer.raise)
            timer.raise();
        break;
    case Action::Status:
    case Action::List:
    case Action::Help:
    case Action::Version:
        break;
    }
    return {};
}

CommandRunner::CommandRunner(const TQuickTaskList& tasks, Timers timers, Opener opener)
    : m_tasks(tasks), m_timers(std::move(timers)), m_opener(std::move(opener))
{
}

Outcome CommandRunner::run(const Command& command) const
{
    using Action = Command::Action;
    const QList<TimerHandle> open = m_timers();
    if (open.isEmpty())
        return failure(1, gnugettext::gettext(N_("No Brevimo is running")));
    TimerHandle target = open.front();
    if (command.timer > 0) {
        const auto it = std::find_if(open.cbegin(), open.cend(),
                                     [&command](const TimerHandle& t) { return t.number == command.timer; });
        if (it == open.cend())
            return failure(2, noTimerMessage(command.timer));
        target = *it;
    }
    if (command.newTimer) {
        // Everything is checked before the window opens: a bad request opens nothing.
        int taskIndex = -1;
        if (command.action == Action::StartTask && (taskIndex = findTask(m_tasks, command.task)) < 0)
            return invalid(unknownTaskProblem(command.task));
        const QString name = !command.title.isEmpty() ? command.title
                             : taskIndex >= 0         ? m_tasks.at(taskIndex).Caption
                                                      : QString();
        const TimerHandle opened = m_opener(name);
        if (!opened.controller)
            return failure(1, gnugettext::gettext(N_("No Brevimo is running")));
        return command.action == Action::Show ? Outcome{} : invalid(applyTo(opened, m_tasks, command));
    }
    switch (command.action) {
    case Action::Status:
        return Outcome{0, {statusLine(*target.controller)}, {}};
    case Action::List: {
        Outcome outcome;
        for (const TimerHandle& t : open)
            outcome.output << QStringLiteral("%1 %2 %3 %4")
                                  .arg(t.number)
                                  .arg(stateName(t.controller->state()))
                                  .arg(t.controller->secondsLeft())
                                  .arg(t.controller->title())
                                  .trimmed();
        return outcome;
    }
    case Action::Start:
    case Action::StartTask:
        return invalid(applyTo(target, m_tasks, command));
    case Action::Pause:
        return refused(target.controller->pause());
    case Action::Resume:
        return refused(target.controller->resume());
    case Action::Toggle:
        return refused(target.controller->togglePause());
    case Action::Clear:
    case Action::Show:
        applyTo(target, m_tasks, command);
        break;
    case Action::Help:
    case Action::Version:
        break;
    }
    return {};
}

} // namespace control
