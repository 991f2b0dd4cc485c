#include "control/ControlService.h"

#include "common/Gettext.h"
#include "control/TimerCommands.h"

#include "brevimo1adaptor.h"

#include <QDBusMessage>

#include <optional>

using gnugettext::N_;

namespace control {

namespace {

// The options of a start over the bus; unknown names and values of another type are refused.
// "until" (a time of day, as --until takes it) makes the countdown one to that time.
std::optional<CountdownOptions> readOptions(const QVariantMap& map, Problem* problem, QTime* until = nullptr)
{
    CountdownOptions options;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (until && it.key() == QLatin1String("until")) {
            const std::optional<QTime> time = it.value().metaType().id() == QMetaType::QString
                                                  ? timeOfDay(it.value().toString(), problem)
                                                  : std::nullopt;
            if (!time) {
                *problem = Problem{N_("\"%s\" is not a time of day; write it as 14:30"), it.value().toString()};
                return std::nullopt;
            }
            *until = *time;
            continue;
        }
        bool* target = it.key() == QLatin1String("repeat")     ? &options.repeat
                       : it.key() == QLatin1String("shutdown") ? &options.shutdown
                                                               : nullptr;
        if (!target) {
            *problem = Problem{N_("Unknown option \"%s\""), it.key()};
            return std::nullopt;
        }
        if (it.value().metaType().id() != QMetaType::Bool) {
            *problem = Problem{N_("The option \"%s\" takes true or false"), it.key()};
            return std::nullopt;
        }
        *target = it.value().toBool();
    }
    return options;
}

} // namespace

QString timerPath(int number)
{
    return kObjectPath + QStringLiteral("/Timer/") + QString::number(number);
}

ControlService::ControlService(CountdownController& controller, const TQuickTaskList& tasks,
                               std::function<void()> raise, QObject* parent)
    : QObject(parent), m_controller(&controller), m_tasks(tasks), m_raise(std::move(raise)), m_state(state()),
      m_length(length()), m_title(title()), m_alarmShowing(alarmShowing())
{
    new Brevimo1Adaptor(this);
    connect(m_controller, &CountdownController::changed, this, &ControlService::announce);
}

bool ControlService::exportOn(QDBusConnection bus, const QString& path)
{
    m_bus = bus;
    m_path = path;
    return bus.registerObject(path, this);
}

void ControlService::unexport()
{
    if (m_bus.isConnected())
        m_bus.unregisterObject(m_path);
    m_bus = QDBusConnection(QString());
}

void ControlService::retarget(CountdownController& controller, std::function<void()> raise)
{
    m_raise = std::move(raise);
    if (m_controller == &controller)
        return;
    disconnect(m_controller, nullptr, this, nullptr);
    m_controller = &controller;
    connect(m_controller, &CountdownController::changed, this, &ControlService::announce);
    announce();
}

void ControlService::setTimerObjects(TimerObjects* timers)
{
    m_timerObjects = timers;
    connect(timers, &TimerObjects::changed, this, &ControlService::announceTimers);
}

QList<QDBusObjectPath> ControlService::timers() const
{
    if (!m_timerObjects)
        return {};
    return m_timerObjects->paths();
}

QDBusObjectPath ControlService::NewTimer(const QVariantMap& options)
{
    // Everything is checked before the window opens: a bad request opens nothing.
    QVariantMap startOptions;
    QString title;
    QString task;
    uint seconds = 0;
    bool hasSeconds = false;
    Problem problem;
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        const int type = it.value().metaType().id();
        if (it.key() == QLatin1String("title") || it.key() == QLatin1String("task")) {
            if (type != QMetaType::QString) {
                problem = Problem{N_("The option \"%s\" takes a text"), it.key()};
                break;
            }
            (it.key() == QLatin1String("title") ? title : task) = it.value().toString();
        } else if (it.key() == QLatin1String("seconds")) {
            if (type != QMetaType::UInt && type != QMetaType::Int) {
                problem = Problem{N_("The option \"%s\" takes a number"), it.key()};
                break;
            }
            seconds = it.value().toUInt();
            hasSeconds = true;
        } else {
            startOptions.insert(it.key(), it.value());
        }
    }
    QTime until;
    std::optional<CountdownOptions> read;
    if (problem.isEmpty())
        read = readOptions(startOptions, &problem, &until);
    int taskIndex = -1;
    if (read) {
        if (!task.isEmpty() && (hasSeconds || until.isValid()))
            problem = Problem{N_("Give one command at a time: a duration, --until, --task, --pause, --resume, "
                                 "--toggle, --clear, --status or --list"),
                              QString()};
        else if (!task.isEmpty() && (taskIndex = findTask(task)) < 0)
            problem = unknownTaskProblem(task);
        else if (hasSeconds && !until.isValid() &&
                 (seconds == 0 || seconds > uint(CountdownController::kMaxCommandSeconds)))
            problem = lengthProblem(QString::number(seconds));
    }
    if (!problem.isEmpty() || !m_timerObjects) {
        replyInvalid(problem);
        return QDBusObjectPath();
    }
    const QString name = !title.isEmpty() ? title : taskIndex >= 0 ? m_tasks.at(taskIndex).Caption : QString();
    ControlService* opened = m_timerObjects->open(name);
    if (!opened)
        return QDBusObjectPath();
    if (taskIndex >= 0)
        opened->startTask(task, *read);
    else if (hasSeconds || until.isValid())
        opened->start(int(seconds), title, *read, until);
    return QDBusObjectPath(opened->m_path);
}

void ControlService::announceTimers()
{
    if (!m_bus.isConnected())
        return;
    sendPropertiesChanged({{QStringLiteral("Timers"), QVariant::fromValue(timers())}});
}

void ControlService::sendPropertiesChanged(const QVariantMap& changed)
{
    QDBusMessage signal = QDBusMessage::createSignal(m_path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << kInterface << changed << QStringList();
    m_bus.send(signal);
}

Problem ControlService::apply(const Command& command)
{
    return applyTo(handle(), m_tasks, command);
}

int ControlService::findTask(const QString& caption) const
{
    return control::findTask(m_tasks, caption);
}

TimerHandle ControlService::handle() const
{
    return TimerHandle{0, m_controller, m_raise};
}

QString ControlService::state() const
{
    return stateName(m_controller->state());
}

uint ControlService::secondsLeft() const
{
    return uint(m_controller->secondsLeft());
}

uint ControlService::length() const
{
    return uint(m_controller->length());
}

QString ControlService::title() const
{
    return m_controller->title();
}

bool ControlService::alarmShowing() const
{
    return m_controller->alarmShowing();
}

bool ControlService::repeat() const
{
    return m_controller->options().repeat;
}

void ControlService::setRepeat(bool checked)
{
    m_controller->chkAlarmRepeatClick(checked);
}

bool ControlService::shutdown() const
{
    return m_controller->options().shutdown;
}

void ControlService::setShutdown(bool checked)
{
    m_controller->chkAlarmShutdownClick(checked);
}

void ControlService::Start(uint seconds, const QString& title)
{
    StartWithOptions(seconds, title, {});
}

void ControlService::StartWithOptions(uint seconds, const QString& title, const QVariantMap& options)
{
    Problem problem;
    QTime until;
    const std::optional<CountdownOptions> read = readOptions(options, &problem, &until);
    if (!read)
        replyInvalid(problem);
    else if (seconds == 0 || seconds > uint(CountdownController::kMaxCommandSeconds))
        replyInvalid(lengthProblem(QString::number(seconds)));
    else
        replyInvalid(start(int(seconds), title, *read, until));
}

void ControlService::StartTask(const QString& caption)
{
    StartTaskWithOptions(caption, {});
}

void ControlService::StartTaskWithOptions(const QString& caption, const QVariantMap& options)
{
    Problem problem;
    const std::optional<CountdownOptions> read = readOptions(options, &problem);
    replyInvalid(read ? startTask(caption, *read) : problem);
}

void ControlService::Pause()
{
    replyRefused(m_controller->pause());
}

void ControlService::Resume()
{
    replyRefused(m_controller->resume());
}

void ControlService::Toggle()
{
    replyRefused(m_controller->togglePause());
}

void ControlService::Clear()
{
    m_controller->clear();
}

void ControlService::Raise()
{
    if (m_raise)
        m_raise();
}

Problem ControlService::start(int seconds, const QString& title, CountdownOptions options, const QTime& until)
{
    return startOn(handle(), seconds, title, options, until);
}

Problem ControlService::startTask(const QString& caption, CountdownOptions options)
{
    return startTaskOn(handle(), m_tasks, caption, options);
}

void ControlService::replyInvalid(const Problem& problem)
{
    if (!problem.isEmpty() && calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, problem.message());
}

void ControlService::replyRefused(Refusal refusal)
{
    if (refusal == Refusal::None || !calledFromDBus())
        return;
    sendErrorReply(refusal == Refusal::NothingPaused ? kNothingPaused : kNothingCounting, refusalMessage(refusal));
}

void ControlService::announce()
{
    const QString newState = state();
    const uint newLength = length();
    const QString newTitle = title();
    const bool newAlarm = alarmShowing();
    if (newState == m_state && newLength == m_length && newTitle == m_title && newAlarm == m_alarmShowing)
        return;
    QVariantMap changed;
    if (newState != m_state)
        changed.insert(QStringLiteral("State"), newState);
    if (newLength != m_length)
        changed.insert(QStringLiteral("Length"), newLength);
    if (newTitle != m_title)
        changed.insert(QStringLiteral("Title"), newTitle);
    if (newAlarm != m_alarmShowing)
        changed.insert(QStringLiteral("AlarmShowing"), newAlarm);
    // Seconds are announced only beside a change of the others, never for themselves.
    changed.insert(QStringLiteral("SecondsLeft"), secondsLeft());
    m_state = newState;
    m_length = newLength;
    m_title = newTitle;
    m_alarmShowing = newAlarm;
    if (!m_bus.isConnected())
        return;
    sendPropertiesChanged(changed);
}

TimerObjects::TimerObjects(const TQuickTaskList& tasks, Opener opener, QObject* parent)
    : QObject(parent), m_tasks(tasks), m_opener(std::move(opener))
{
}

TimerObjects::~TimerObjects()
{
    for (auto& [number, service] : m_services)
        service->unexport();
}

void TimerObjects::exportOn(QDBusConnection bus)
{
    m_bus = bus;
    for (auto& [number, service] : m_services)
        service->exportOn(bus, timerPath(number));
}

void TimerObjects::setTimers(const QList<Timer>& timers)
{
    QList<int> order;
    for (const Timer& t : timers) {
        order << t.number;
        auto it = m_services.find(t.number);
        if (it != m_services.end() && it->second->m_controller != t.controller) {
            it->second->unexport();
            m_services.erase(it);
            it = m_services.end();
        }
        if (it == m_services.end()) {
            auto service = std::make_unique<ControlService>(*t.controller, m_tasks, t.raise);
            // The same interface everywhere: each object knows the others and opens new ones.
            service->setTimerObjects(this);
            if (m_bus.isConnected())
                service->exportOn(m_bus, timerPath(t.number));
            m_services.emplace(t.number, std::move(service));
        }
    }
    for (auto it = m_services.begin(); it != m_services.end();) {
        if (!order.contains(it->first)) {
            it->second->unexport();
            it = m_services.erase(it);
        } else {
            ++it;
        }
    }
    if (order != m_order) {
        m_order = order;
        emit changed();
    }
}

QList<QDBusObjectPath> TimerObjects::paths() const
{
    QList<QDBusObjectPath> paths;
    for (int number : m_order)
        paths << QDBusObjectPath(timerPath(number));
    return paths;
}

ControlService* TimerObjects::open(const QString& name)
{
    const Timer opened = m_opener(name);
    return service(opened.number);
}

ControlService* TimerObjects::service(int number) const
{
    const auto it = m_services.find(number);
    return it == m_services.end() ? nullptr : it->second.get();
}

} // namespace control
