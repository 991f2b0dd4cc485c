#include "control/Instance.h"

#include "common/Gettext.h"
#include "control/ApplicationAdaptor.h"
#include "control/ControlService.h"
#include "control/SessionBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <optional>

namespace control {

namespace {

// A caller waits this long for the running Brevimo; it answers at once unless it is stuck.
constexpr int kCallTimeout = 5000;
// A Brevimo owns the name from its start but serves its object only once its window shows: a command
// that comes in between is sent again until then, for at most this long.
constexpr int kStartingTimeout = 15000;
constexpr int kStartingRetryMs = 20;
const QString kControlConnection = QStringLiteral("brevimo-control");

QDBusMessage call(const QDBusConnection& bus, const QString& method, const QVariantList& arguments = {},
                  const QString& interface = kInterface, const QString& path = kObjectPath)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kBusName, path, interface, method);
    message.setArguments(arguments);
    // A Brevimo that is not running is not to be started by the bus.
    message.setAutoStartService(false);
    QElapsedTimer starting;
    starting.start();
    for (;;) {
        const QDBusMessage reply = bus.call(message, QDBus::Block, kCallTimeout);
        if (reply.type() != QDBusMessage::ErrorMessage ||
            reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
            starting.hasExpired(kStartingTimeout))
            return reply;
        QThread::msleep(kStartingRetryMs);
    }
}

// The exit status of a call's reply; refusals and failures are printed.
int statusOf(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return 0;
    printError(reply.errorMessage());
    return reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.InvalidArgs") ? 2 : 1;
}

// Brings the window forward with the activation token that the desktop gave this start (Wayland's
// xdg-activation), so that the compositor lets the running Brevimo take the focus.
QDBusMessage activate(const QDBusConnection& bus, const QString& token)
{
    const QVariantMap platformData{{QStringLiteral("activation-token"), token}};
    return call(bus, QStringLiteral("Activate"), {platformData}, kApplicationInterface);
}

// Brings the window forward, with the token where there is one. A Brevimo that serves no application
// interface (one from before it came) is asked to raise its window without it.
int raiseWindow(const QDBusConnection& bus, const QString& token)
{
    if (!token.isEmpty()) {
        const QDBusMessage reply = activate(bus, token);
        if (reply.type() != QDBusMessage::ErrorMessage ||
            (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownInterface") &&
             reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")))
            return statusOf(reply);
    }
    return statusOf(call(bus, QStringLiteral("Raise")));
}

QDBusMessage properties(const QDBusConnection& bus, const QString& path)
{
    return call(bus, QStringLiteral("GetAll"), {kInterface}, QStringLiteral("org.freedesktop.DBus.Properties"), path);
}

int printStatus(const QDBusConnection& bus, const QString& path)
{
    const QDBusMessage reply = properties(bus, path);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return statusOf(reply);
    const QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    QString line = QStringLiteral("%1 %2").arg(properties.value(QStringLiteral("State")).toString(),
                                               properties.value(QStringLiteral("SecondsLeft")).toString());
    if (properties.value(QStringLiteral("AlarmShowing")).toBool())
        line += QStringLiteral(" alarm");
    printLine(stdout, line);
    return 0;
}

// The objects of the open timers; empty from a Brevimo that has only the one window (or on error).
QList<QDBusObjectPath> timerPaths(const QDBusConnection& bus, QDBusMessage* error)
{
    const QDBusMessage reply = call(bus, QStringLiteral("Get"), {kInterface, QStringLiteral("Timers")},
                                    QStringLiteral("org.freedesktop.DBus.Properties"));
    if (reply.type() == QDBusMessage::ErrorMessage) {
        *error = reply;
        return {};
    }
    const QDBusVariant value = qdbus_cast<QDBusVariant>(reply.arguments().value(0));
    return qdbus_cast<QList<QDBusObjectPath>>(value.variant());
}

int listTimers(const QDBusConnection& bus)
{
    QDBusMessage error;
    const QList<QDBusObjectPath> paths = timerPaths(bus, &error);
    if (error.type() == QDBusMessage::ErrorMessage)
        return statusOf(error);
    for (const QDBusObjectPath& path : paths) {
        const QDBusMessage reply = properties(bus, path.path());
        if (reply.type() == QDBusMessage::ErrorMessage)
            continue; // closed meanwhile
        const QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().value(0));
        printLine(stdout, QStringLiteral("%1 %2 %3 %4")
                              .arg(path.path().section(QLatin1Char('/'), -1),
                                   properties.value(QStringLiteral("State")).toString(),
                                   properties.value(QStringLiteral("SecondsLeft")).toString(),
                                   properties.value(QStringLiteral("Title")).toString())
                              .trimmed());
    }
    return 0;
}

// The object that a control command acts on: the root (the first window) unless --timer names one,
// which must be open.
std::optional<QString> targetPath(const QDBusConnection& bus, const Command& command, int* status)
{
    if (command.timer <= 0)
        return kObjectPath;
    QDBusMessage error;
    const QList<QDBusObjectPath> paths = timerPaths(bus, &error);
    if (error.type() == QDBusMessage::ErrorMessage) {
        *status = statusOf(error);
        return std::nullopt;
    }
    const QString path = timerPath(command.timer);
    if (!paths.contains(QDBusObjectPath(path))) {
        printError(noTimerMessage(command.timer));
        *status = 2;
        return std::nullopt;
    }
    return path;
}

// What belongs to the countdown a start begins, and ends with it: Repeat Alarm, Shutdown, the warning.
QVariantMap countdownOptions(const Command& command)
{
    QVariantMap options;
    if (command.repeat)
        options.insert(QStringLiteral("repeat"), true);
    if (command.shutdown)
        options.insert(QStringLiteral("shutdown"), true);
    if (command.warnSeconds >= 0)
        options.insert(QStringLiteral("warn"), uint(command.warnSeconds));
    return options;
}

// The time of day a countdown counts to; "tomorrow" (b) only when it is set, so that a Brevimo that
// does not know the option still takes every other time of day.
void insertUntil(QVariantMap& options, const Command& command)
{
    options.insert(QStringLiteral("until"), command.until.toString(QStringLiteral("HH:mm:ss")));
    if (command.tomorrow)
        options.insert(QStringLiteral("tomorrow"), true);
}

// A start's typed countdown joins the running Brevimo's recent timers once it has started; one that
// keeps none (an older Brevimo) has started it all the same.
int remembered(const QDBusConnection& bus, const Command& command, int status)
{
    if (status == 0 && !command.typed.isEmpty())
        call(bus, QStringLiteral("AddRecent"), {command.typed});
    return status;
}

} // namespace

QDBusConnection controlBus()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, kControlConnection);
}

void closeControlBus()
{
    QDBusConnection::disconnectFromBus(kControlConnection);
}

bool instanceRunning()
{
    const QDBusConnection bus = controlBus();
    if (!bus.isConnected())
        return false;
    // A plain call: the bus's interface object is not needed before the application object exists.
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    message << kBusName;
    const QDBusMessage reply = bus.call(message, QDBus::Block, kCallTimeout);
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

int handOver(const Command& command, const QStringList& /*arguments*/)
{
    using Action = Command::Action;
    const QDBusConnection bus = controlBus();
    const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    int status = 0;
    const std::optional<QString> path = targetPath(bus, command, &status);
    if (!path)
        return status;
    if (command.newTimer) {
        QVariantMap options = countdownOptions(command);
        if (!command.title.isEmpty())
            options.insert(QStringLiteral("title"), command.title);
        if (command.action == Action::StartTask)
            options.insert(QStringLiteral("task"), command.task);
        else if (command.until.isValid())
            insertUntil(options, command);
        else if (command.action == Action::Start)
            options.insert(QStringLiteral("seconds"), uint(command.seconds));
        return remembered(bus, command, statusOf(call(bus, QStringLiteral("NewTimer"), {options})));
    }
    switch (command.action) {
    case Action::Status:
        return printStatus(bus, *path);
    case Action::List:
        return listTimers(bus);
    case Action::Start:
    case Action::StartTask: {
        if (!token.isEmpty())
            activate(bus, token); // the start brings the window forward in any case
        // The options belong to the countdown that this call starts, and end with it.
        QVariantMap options = countdownOptions(command);
        if (command.until.isValid())
            insertUntil(options, command);
        if (command.action == Action::Start)
            return remembered(bus, command,
                              statusOf(call(bus, QStringLiteral("StartWithOptions"),
                                            {uint(command.seconds), command.title, options})));
        return statusOf(call(bus, QStringLiteral("StartTaskWithOptions"), {command.task, options}));
    }
    case Action::Pause:
        return statusOf(call(bus, QStringLiteral("Pause"), {}, kInterface, *path));
    case Action::Resume:
        return statusOf(call(bus, QStringLiteral("Resume"), {}, kInterface, *path));
    case Action::Toggle:
        return statusOf(call(bus, QStringLiteral("Toggle"), {}, kInterface, *path));
    case Action::Clear:
        return statusOf(call(bus, QStringLiteral("Clear"), {}, kInterface, *path));
    case Action::Snooze:
        // The root object snoozes the timer whose alarm shows.
        return statusOf(call(bus, QStringLiteral("Snooze"), {uint(command.seconds)}, kInterface, *path));
    case Action::Show:
        return raiseWindow(bus, token);
    case Action::Help:
    case Action::Version:
        break;
    }
    return 0;
}

Claim claimInstance()
{
    return claimName(controlBus());
}

void closeControl()
{
    closeControlBus();
}

Claim claimName(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return Claim::NoBus;
    // A plain call, as the application object may not exist yet. The bus answers at once: the name is
    // ours, or another process has it. Asking for it is also the test for a running Brevimo, so two
    // that start at the same moment cannot both find none.
    constexpr uint kDoNotQueue = 4;
    enum : uint { PrimaryOwner = 1, Exists = 3, AlreadyOwner = 4 };
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    message << kBusName << kDoNotQueue;
    const QDBusMessage reply = bus.call(message, QDBus::Block, kCallTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return Claim::NoBus;
    switch (reply.arguments().value(0).toUInt()) {
    case PrimaryOwner:
    case AlreadyOwner:
        return Claim::Owned;
    case Exists:
        return Claim::Taken;
    default:
        return Claim::NoBus;
    }
}

} // namespace control
