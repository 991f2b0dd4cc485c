/*
 * Puts every open timer on D-Bus as an object of its own, beside a root object that acts on the
 * first open timer. TimerObjects keeps one ControlService per timer in step with the TimerList;
 * each service checks the arguments of a bus call, passes it to its timer's countdown and answers
 * a bad or refused one with a D-Bus error. In the other direction, signals of the countdown are
 * gathered into PropertiesChanged signals. Nothing is sent before exportOn() has handed over a
 * connected bus or after unexport().
 */
#include "control/ControlService.h"

#include "common/Gettext.h"
#include "common/TimeText.h"
#include "control/TimerCommands.h"
#include "countdown/TimerList.h"
#include "settings/Settings.h"

#include "brevimo1adaptor.h"

#include <QDBusMessage>

#include <optional>

using gnugettext::N_;

namespace control {

namespace {

// The options of a start over the bus; unknown names and values of another type are refused.
// "until" (a time of day, as --until takes it) makes the countdown one to that time, and "tomorrow"
// (true) puts that time on tomorrow's date; "warn" (seconds, 0: none) is its warning before the end.
std::optional<CountdownOptions> readOptions(const QVariantMap& map, Problem* problem, QTime* until = nullptr,
                                            bool* tomorrow = nullptr)
{
    // The first bad entry ends the reading with problem set and no options returned, so a caller
    // never sees half-read options.
    CountdownOptions options;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key() == QLatin1String("warn")) {
            const int type = it.value().metaType().id();
            // Compared as 64-bit numbers, since a large UInt would turn negative as an int:
            // 4294967295 stays above the maximum here, whereas toInt() would make it -1.
            if ((type != QMetaType::UInt && type != QMetaType::Int) || it.value().toLongLong() < 0 ||
                it.value().toLongLong() > Countdown::kMaxCommandSeconds) {
                *problem = Problem{N_("The option \"%s\" takes a number of seconds"), it.key()};
                return std::nullopt;
            }
            options.warnSeconds = it.value().toInt();
            continue;
        }
        // A caller that passes no until and tomorrow, as for a task, gets both names refused as
        // unknown options further down.
        if (until && tomorrow && it.key() == QLatin1String("tomorrow")) {
            if (it.value().metaType().id() != QMetaType::Bool) {
                *problem = Problem{N_("The option \"%s\" takes true or false"), it.key()};
                return std::nullopt;
            }
            // The map is asked rather than *until, because its keys come in alphabetical order:
            // "tomorrow" is reached before "until" has been read. Even a false "tomorrow" needs
            // "until" beside it.
            if (!map.contains(QStringLiteral("until"))) {
                *problem = Problem{N_("The option \"%s\" goes with \"until\""), it.key()};
                return std::nullopt;
            }
            *tomorrow = it.value().toBool();
            continue;
        }
        if (until && it.key() == QLatin1String("until")) {
            const std::optional<QTime> time = it.value().metaType().id() == QMetaType::QString
                                                  ? timeOfDay(it.value().toString(), problem)
                                                  : std::nullopt;
            // Replaces whatever timeOfDay() reported, so a value that is not a text and a text
            // that is not a time get the same message.
            if (!time) {
                *problem = Problem{N_("\"%s\" is not a time of day; write it as 14:30"), it.value().toString()};
                return std::nullopt;
            }
            *until = *time;
            continue;
        }
        // The two remaining names are both plain switches, so they share one type check and differ
        // only in the field they set.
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

// Timer 3 gets kObjectPath followed by "/Timer/3". Registration and the Timers property both build
// their paths here, so the paths announced are the ones registered.
QString timerPath(int number)
{
    return kObjectPath + QStringLiteral("/Timer/") + QString::number(number);
}

ControlService::ControlService(Timer& timer, const Settings& settings, control::Raise raise, QObject* parent)
    : QObject(parent), m_timer(&timer), m_settings(settings), m_raise(std::move(raise))
{
    // Attached as a child of this object, which owns it; QtDBus offers the interface through it
    // once the object is registered.
    new Brevimo1Adaptor(this);
    follow();
}

void ControlService::follow()
{
    // Seconds are announced only beside a change of the others, never for themselves.
    const Countdown* c = &m_timer->countdown();
    // The lambdas read through m_timer when they run, and this is the receiver of each connection,
    // which lets retarget() drop them all with a single disconnect().
    connect(c, &Countdown::stateChanged, this, [this] { announce(QStringLiteral("State"), state()); });
    connect(c, &Countdown::lengthChanged, this, [this] { announce(QStringLiteral("Length"), length()); });
    connect(c, &Countdown::titleChanged, this, [this] { announce(QStringLiteral("Title"), title()); });
    connect(c, &Countdown::alarmShowingChanged, this,
            [this] { announce(QStringLiteral("AlarmShowing"), alarmShowing()); });
}

bool ControlService::exportOn(QDBusConnection bus, const QString& path)
{
    m_bus = bus;
    m_path = path;
    return bus.registerObject(path, this);
}

void ControlService::unexport()
{
    // Does nothing on the bus for a service that was never exported, so it may be called in either
    // state. The unconnected bus set afterwards is what keeps announce() and sendPending() quiet.
    if (m_bus.isConnected())
        m_bus.unregisterObject(m_path);
    m_bus = QDBusConnection(QString());
}

// Moves the service to another timer while its bus path stays the same. The old timer must still
// be alive, as its countdown is needed for the disconnect.
void ControlService::retarget(Timer& timer)
{
    if (m_timer == &timer)
        return;
    // Left connected, the old countdown would still trigger announcements, and these would carry
    // the new timer's values.
    disconnect(&m_timer->countdown(), nullptr, this, nullptr);
    m_timer = &timer;
    follow();
    // To clients the object simply changes its values, so all four are announced; announce()
    // gathers them into one signal.
    announce(QStringLiteral("State"), state());
    announce(QStringLiteral("Length"), length());
    announce(QStringLiteral("Title"), title());
    announce(QStringLiteral("AlarmShowing"), alarmShowing());
}

void ControlService::setTimerObjects(TimerObjects* timers)
{
    // To be called once per service: a second call would connect again and send each change of the
    // timer list twice.
    m_timerObjects = timers;
    connect(timers, &TimerObjects::changed, this, &ControlService::announceTimers);
}

QList<QDBusObjectPath> ControlService::timers() const
{
    if (!m_timerObjects)
        return {};
    return m_timerObjects->paths();
}

// Sorts the options into those read here (title, task, seconds) and the rest, which readOptions()
// judges. With title "tea", seconds 300 and repeat true, only repeat is passed on; then a timer
// named "tea" is opened and started with 300 seconds. With no task, seconds or until, the new
// timer stays idle.
QDBusObjectPath ControlService::NewTimer(const QVariantMap& options)
{
    // Everything is checked before the window opens: a bad request opens nothing.
    QVariantMap startOptions;
    QString title;
    QString task;
    uint seconds = 0;
    // Tells a missing "seconds", which is allowed, from a given 0, which is refused as a length.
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
            // A negative Int becomes a huge number here (-1 gives 4294967295), which the range
            // check below refuses when no until is given.
            seconds = it.value().toUInt();
            hasSeconds = true;
        } else {
            startOptions.insert(it.key(), it.value());
        }
    }
    QTime until;
    bool tomorrow = false;
    std::optional<CountdownOptions> read;
    if (problem.isEmpty())
        read = readOptions(startOptions, &problem, &until, &tomorrow);
    // Stays -1 unless a task was named and found; the check for an unknown task assigns it along
    // the way. An empty task text counts as no task.
    int taskIndex = -1;
    if (read) {
        if (!task.isEmpty() && (hasSeconds || until.isValid()))
            problem = Problem{N_("Give one command at a time: a duration, --until, --task, --pause, --resume, "
                                 "--toggle, --clear, --snooze, --status or --list"),
                              QString()};
        else if (!task.isEmpty() && (taskIndex = findTask(task)) < 0)
            problem = unknownTaskProblem(task);
        else if (hasSeconds && !until.isValid() && (seconds == 0 || seconds > uint(Countdown::kMaxCommandSeconds)))
            problem = lengthProblem(QString::number(seconds));
    }
    if (!problem.isEmpty() || !m_timerObjects) {
        // Once an error reply has been sent, QtDBus ignores the value returned, so the empty path
        // does not reach the caller.
        replyInvalid(problem);
        return QDBusObjectPath();
    }
    // Names the window: an explicit title goes before the task's caption, and without either the
    // name is empty.
    const QString name = !title.isEmpty() ? title
                         : taskIndex >= 0 ? m_settings.tasks().at(taskIndex).Caption
                                          : QString();
    // The service returned belongs to TimerObjects, which made it while the list was opening the
    // timer; it must not be deleted here.
    ControlService* opened = m_timerObjects->open(name);
    if (!opened)
        return QDBusObjectPath();
    // These run on the new timer's service, not on the object that was called. With only until
    // given, seconds is still 0 and the time of day is what sets the countdown.
    if (taskIndex >= 0)
        opened->startTask(task, *read);
    else if (hasSeconds || until.isValid())
        opened->start(int(seconds), title, *read, until, tomorrow);
    return QDBusObjectPath(opened->m_path);
}

void ControlService::AddRecent(const QString& text)
{
    // Only what a window's entry could start again.
    Problem problem;
    // The reading serves only as a check; what is remembered is the text as it came. The time
    // words are the translated ones, so the same text may be accepted in one language and refused
    // in another.
    const TimeTextReader reader(QLocale::system(), TimeWords::translated());
    if (!reader.read(text, m_timer->countdown().wallNow(), TimeReading::Any, &problem)) {
        replyInvalid(problem);
        return;
    }
    // The callback is optional, and without one a valid text is accepted but not kept.
    if (m_timerObjects && m_timerObjects->remember())
        m_timerObjects->remember()(text);
}

void ControlService::announceTimers()
{
    if (!m_bus.isConnected())
        return;
    // Sent at once instead of through announce(), so it carries the Timers property alone, without
    // SecondsLeft.
    sendPropertiesChanged({{QStringLiteral("Timers"), QVariant::fromValue(timers())}});
}

// QtDBus does not send this standard signal by itself. Its arguments are the interface, the
// changed properties with their values, and the names of those changed without a value; the last
// list is empty because the values are always included.
void ControlService::sendPropertiesChanged(const QVariantMap& changed)
{
    QDBusMessage signal = QDBusMessage::createSignal(m_path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << kInterface << changed << QStringList();
    m_bus.send(signal);
}

Problem ControlService::apply(const Command& command)
{
    return applyTo(*m_timer, m_raise, m_settings.tasks(), command);
}

int ControlService::findTask(const QString& caption) const
{
    // The qualifier is needed: without it the name would find this member, not the free function.
    // A negative result means that no task has this caption.
    return control::findTask(m_settings.tasks(), caption);
}

QString ControlService::state() const
{
    return stateName(m_timer->countdown().state());
}

uint ControlService::secondsLeft() const
{
    return uint(m_timer->countdown().secondsLeft());
}

uint ControlService::length() const
{
    return uint(m_timer->countdown().length());
}

QString ControlService::title() const
{
    return timerTitle(*m_timer);
}

bool ControlService::alarmShowing() const
{
    return m_timer->countdown().alarmShowing();
}

bool ControlService::repeat() const
{
    return m_timer->countdown().options().repeat;
}

void ControlService::setRepeat(bool checked)
{
    m_timer->countdown().setRepeat(checked);
}

bool ControlService::shutdown() const
{
    return m_timer->countdown().options().shutdown;
}

void ControlService::setShutdown(bool checked)
{
    m_timer->countdown().setShutdown(checked);
}

void ControlService::Start(uint seconds, const QString& title)
{
    // Goes through the variant with options, so both calls share the same checks and error
    // replies.
    StartWithOptions(seconds, title, {});
}

// The length is checked while still unsigned, before the cast to int: 0 and anything above
// kMaxCommandSeconds are refused, and what passes fits an int. A Problem from start() itself is
// answered in the same way, and an empty one sends no error.
void ControlService::StartWithOptions(uint seconds, const QString& title, const QVariantMap& options)
{
    Problem problem;
    QTime until;
    bool tomorrow = false;
    const std::optional<CountdownOptions> read = readOptions(options, &problem, &until, &tomorrow);
    if (!read)
        replyInvalid(problem);
    else if (seconds == 0 || seconds > uint(Countdown::kMaxCommandSeconds))
        replyInvalid(lengthProblem(QString::number(seconds)));
    else
        replyInvalid(start(int(seconds), title, *read, until, tomorrow));
}

void ControlService::StartTask(const QString& caption)
{
    StartTaskWithOptions(caption, {});
}

void ControlService::StartTaskWithOptions(const QString& caption, const QVariantMap& options)
{
    Problem problem;
    // No place for until or tomorrow is given, so a task started with either is refused.
    const std::optional<CountdownOptions> read = readOptions(options, &problem);
    replyInvalid(read ? startTask(caption, *read) : problem);
}

void ControlService::Pause()
{
    replyRefused(m_timer->countdown().pause());
}

void ControlService::Resume()
{
    replyRefused(m_timer->countdown().resume());
}

void ControlService::Toggle()
{
    replyRefused(m_timer->countdown().togglePause());
}

void ControlService::Clear()
{
    m_timer->countdown().clear();
}

void ControlService::Snooze(uint seconds)
{
    // Unlike for a start, 0 is let through: it asks for the snooze length instead of a length of
    // its own.
    if (seconds > uint(Countdown::kMaxCommandSeconds)) {
        replyInvalid(lengthProblem(QString::number(seconds)));
        return;
    }
    // The root object acts on the timer whose alarm shows, as the command line does.
    Timer* target = m_timer;
    // With timers 1 and 2 open and only the alarm of 2 showing, a call on the root object snoozes
    // 2, while a call on the object of timer 1 stays with 1. When no alarm shows, the root object
    // keeps its own timer, and that countdown's refusal is the answer.
    if (m_timerObjects && this == &m_timerObjects->root())
        if (Timer* ringing = alarmTimer(m_timerObjects->timers()))
            target = ringing;
    replyRefused(target->countdown().snooze(int(seconds)));
}

void ControlService::Raise()
{
    if (m_raise)
        m_raise(*m_timer, QString());
}

// Returns the problem instead of replying, because NewTimer() calls this on another service, which
// is not the one handling the bus call.
Problem ControlService::start(int seconds, const QString& title, CountdownOptions options, const QTime& until,
                              bool tomorrow)
{
    return startOn(*m_timer, m_raise, seconds, title, options, until, tomorrow);
}

Problem ControlService::startTask(const QString& caption, CountdownOptions options)
{
    return startTaskOn(*m_timer, m_raise, m_settings.tasks(), caption, options);
}

void ControlService::replyInvalid(const Problem& problem)
{
    // An empty problem means success, so callers can pass any result on. An error reply needs a
    // bus call to answer, which is missing when the method is called from within the program.
    if (!problem.isEmpty() && calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, problem.message());
}

void ControlService::replyRefused(Refusal refusal)
{
    if (refusal == Refusal::None || !calledFromDBus())
        return;
    // Any refusal other than these two is reported as nothing counting, so a new Refusal value
    // would need its own case here to get its own error name.
    const QString name = refusal == Refusal::NothingPaused ? kNothingPaused
                         : refusal == Refusal::NoAlarm     ? kNoAlarm
                                                           : kNothingCounting;
    sendErrorReply(name, refusalMessage(refusal));
}

// Only the first change of a batch queues sendPending(); later ones join the map, and a property
// that changes twice keeps its last value. If State, Length and Title change in one go, a single
// signal carries all three and SecondsLeft.
void ControlService::announce(const QString& property, const QVariant& value)
{
    if (!m_bus.isConnected())
        return;
    // What one command changes goes out as one signal, once it has done all it does.
    if (m_pending.isEmpty())
        QMetaObject::invokeMethod(this, &ControlService::sendPending, Qt::QueuedConnection);
    m_pending.insert(property, value);
}

void ControlService::sendPending()
{
    if (m_pending.isEmpty() || !m_bus.isConnected())
        return;
    // Empties the map while taking it, so the next announce() finds it empty and queues a new
    // call.
    QVariantMap changed = std::exchange(m_pending, {});
    // Read at the time of sending, so it matches the moment the signal goes out, not that of the
    // first change.
    changed.insert(QStringLiteral("SecondsLeft"), secondsLeft());
    sendPropertiesChanged(changed);
}

TimerObjects::TimerObjects(TimerList& timers, const Settings& settings, Raise raise, Remember remember, QObject* parent)
    : QObject(parent), m_timers(timers), m_settings(settings), m_raise(std::move(raise)),
      m_remember(std::move(remember))
{
    // The list must already hold a timer, as first() is used here without a check for null.
    m_root = std::make_unique<ControlService>(*m_timers.first(), m_settings, m_raise);
    m_root->setTimerObjects(this);
    // The signals connected below tell only of later changes, so timers already open are added by
    // hand.
    for (Timer* timer : m_timers.timers())
        add(timer);
    connect(&m_timers, &TimerList::timerAdded, this, [this](Timer* timer) {
        // The service is made before changed goes out, so clients that hear of the new timer can
        // already reach its object.
        add(timer);
        emit changed();
    });
    connect(&m_timers, &TimerList::timerRemoved, this, [this](Timer* timer) {
        remove(timer);
        emit changed();
    });
}

TimerObjects::~TimerObjects()
{
    // The paths are withdrawn while all services still exist; the members are destroyed only after
    // this body.
    for (auto& [number, service] : m_services)
        service->unexport();
    m_root->unexport();
}

void TimerObjects::add(Timer* timer)
{
    auto service = std::make_unique<ControlService>(*timer, m_settings, m_raise);
    // The same interface everywhere: each object knows the others and opens new ones.
    service->setTimerObjects(this);
    // Before exportOn() there is no bus yet and the service just waits in the map; from then on a
    // new timer is registered as soon as it is added.
    if (m_bus.isConnected())
        service->exportOn(m_bus, timerPath(timer->number()));
    m_services[timer->number()] = std::move(service);
}

void TimerObjects::remove(Timer* timer)
{
    // The timer must still be alive here, since its number is read. Comparing the timer as well as
    // the number spares an entry that has since passed to another timer with the same number.
    const auto it = m_services.find(timer->number());
    if (it != m_services.end() && &it->second->timer() == timer) {
        it->second->unexport();
        m_services.erase(it);
    }
    // The root object acts on the first timer that is open.
    if (&m_root->timer() == timer)
        if (Timer* first = m_timers.first())
            m_root->retarget(*first);
}

void TimerObjects::exportOn(QDBusConnection bus)
{
    // Kept for timers opened later, which add() registers on the same bus.
    m_bus = bus;
    for (auto& [number, service] : m_services)
        service->exportOn(bus, timerPath(number));
    m_root->exportOn(bus);
}

QList<QDBusObjectPath> TimerObjects::paths() const
{
    QList<QDBusObjectPath> paths;
    // Walks the list and not m_services, so clients get the paths in the order of the timer list.
    for (const Timer* timer : m_timers.timers())
        paths << QDBusObjectPath(timerPath(timer->number()));
    return paths;
}

ControlService* TimerObjects::open(const QString& name)
{
    // Relies on timerAdded being handled before the list's open() returns: by then add() has
    // stored the service under the new number.
    return service(m_timers.open(name).number());
}

// Gives nullptr for a number without a service. The map keeps ownership, so the pointer is good
// only until that timer is removed.
ControlService* TimerObjects::service(int number) const
{
    const auto it = m_services.find(number);
    return it == m_services.end() ? nullptr : it->second.get();
}

} // namespace control
