#include "control/ControlService.h"

#include "common/Gettext.h"
#include "countdown/CountdownController.h"
#include "countdown/CountdownView.h"
#include "settings/TaskComparer.h"

#include "brevimo1adaptor.h"

#include <QDBusMessage>

using gnugettext::N_;

namespace control {

namespace {

QString stateName(CountdownState state)
{
    switch (state) {
    case CountdownState::Counting:
        return QStringLiteral("counting");
    case CountdownState::Paused:
        return QStringLiteral("paused");
    case CountdownState::Alarm:
        return QStringLiteral("alarm");
    case CountdownState::Idle:
        break;
    }
    return QStringLiteral("idle");
}

Problem lengthProblem(const QString& seconds)
{
    return Problem{N_("A countdown lasts from 1 second to 99:59:59 (359999 seconds), not %s"), seconds};
}

} // namespace

ControlService::ControlService(CountdownController& controller, ICountdownView& view, const TQuickTaskList& tasks,
                               std::function<void()> raise, QObject* parent)
    : QObject(parent), m_controller(controller), m_view(view), m_tasks(tasks), m_raise(std::move(raise)),
      m_state(state()), m_length(length()), m_title(title())
{
    new Brevimo1Adaptor(this);
    connect(&m_controller, &CountdownController::changed, this, &ControlService::announce);
}

bool ControlService::exportOn(QDBusConnection bus)
{
    m_bus = bus;
    return bus.registerObject(kObjectPath, this);
}

Problem ControlService::apply(const Command& command)
{
    using Action = Command::Action;
    switch (command.action) {
    case Action::Start:
    case Action::StartTask: {
        const bool task = command.action == Action::StartTask;
        if (task && findTask(command.task) < 0)
            return Problem{N_("No quick task named \"%s\""), command.task};
        if (command.repeat)
            setRepeat(true);
        if (command.shutdown)
            setShutdown(true);
        return task ? startTask(command.task) : start(command.seconds, command.title);
    }
    case Action::Pause:
        Pause();
        break;
    case Action::Resume:
        Resume();
        break;
    case Action::Toggle:
        Toggle();
        break;
    case Action::Clear:
        Clear();
        break;
    case Action::Show:
        Raise();
        break;
    case Action::Status:
    case Action::Help:
    case Action::Version:
        break;
    }
    return {};
}

int ControlService::findTask(const QString& caption) const
{
    const TComparerTask comparer;
    TQuickTaskInfo wanted;
    wanted.Caption = caption;
    for (int i = 0; i < m_tasks.size(); ++i)
        if (comparer.Compare(m_tasks.at(i), wanted) == 0)
            return i;
    return -1;
}

QString ControlService::state() const
{
    return stateName(m_controller.state());
}

uint ControlService::secondsLeft() const
{
    return uint(m_controller.secondsLeft());
}

uint ControlService::length() const
{
    return uint(m_controller.length());
}

QString ControlService::title() const
{
    return m_controller.title();
}

bool ControlService::repeat() const
{
    return m_view.repeatChecked();
}

void ControlService::setRepeat(bool checked)
{
    m_view.setRepeatChecked(checked);
}

bool ControlService::shutdown() const
{
    return m_view.shutdownChecked();
}

void ControlService::setShutdown(bool checked)
{
    m_view.setShutdownChecked(checked);
}

void ControlService::Start(uint seconds, const QString& title)
{
    if (seconds == 0 || seconds > uint(CountdownController::kMaxCommandSeconds))
        replyInvalid(lengthProblem(QString::number(seconds)));
    else
        replyInvalid(start(int(seconds), title));
}

void ControlService::StartTask(const QString& caption)
{
    replyInvalid(startTask(caption));
}

void ControlService::Pause()
{
    m_controller.pause();
}

void ControlService::Resume()
{
    m_controller.resume();
}

void ControlService::Toggle()
{
    m_controller.togglePause();
}

void ControlService::Clear()
{
    m_controller.clear();
}

void ControlService::Raise()
{
    if (m_raise)
        m_raise();
}

Problem ControlService::start(int seconds, const QString& title)
{
    if (!m_controller.start(seconds, title))
        return lengthProblem(QString::number(seconds));
    Raise();
    return {};
}

Problem ControlService::startTask(const QString& caption)
{
    const int index = findTask(caption);
    if (index < 0 || !m_controller.startQuickTask(index))
        return Problem{N_("No quick task named \"%s\""), caption};
    Raise();
    return {};
}

void ControlService::replyInvalid(const Problem& problem)
{
    if (!problem.isEmpty() && calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, problem.message());
}

void ControlService::announce()
{
    const QString newState = state();
    const uint newLength = length();
    const QString newTitle = title();
    if (newState == m_state && newLength == m_length && newTitle == m_title)
        return;
    QVariantMap changed;
    if (newState != m_state)
        changed.insert(QStringLiteral("State"), newState);
    if (newLength != m_length)
        changed.insert(QStringLiteral("Length"), newLength);
    if (newTitle != m_title)
        changed.insert(QStringLiteral("Title"), newTitle);
    // Seconds are announced only beside a change of the others, never for themselves.
    changed.insert(QStringLiteral("SecondsLeft"), secondsLeft());
    m_state = newState;
    m_length = newLength;
    m_title = newTitle;
    if (!m_bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << kInterface << changed << QStringList();
    m_bus.send(signal);
}

} // namespace control
