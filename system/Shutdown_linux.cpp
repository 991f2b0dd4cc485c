#include "system/Shutdown.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QMetaObject>

namespace {

// Long enough for polkit to answer, short enough that a hung service is given up in the end.
constexpr int kTimeoutMs = 25000;
const QString kLogin1 = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

using Done = std::function<void(PowerOffResult)>;

void answerLater(Done done, PowerOffResult result)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
}

enum class Kind { NoService, NoAnswer, Denied, Inhibited, Other };

Kind kindOf(const QString& errorName)
{
    static const QStringList noService = {
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
    };
    static const QStringList noAnswer = {
        QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
        QStringLiteral("org.freedesktop.DBus.Error.Timeout"),
        QStringLiteral("org.freedesktop.DBus.Error.TimedOut"),
    };
    static const QStringList denied = {
        QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
        QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"),
        QStringLiteral("org.freedesktop.DBus.Error.AuthFailed"),
    };
    if (noService.contains(errorName) || errorName.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn")))
        return Kind::NoService;
    if (noAnswer.contains(errorName))
        return Kind::NoAnswer;
    if (denied.contains(errorName))
        return Kind::Denied;
    if (errorName == QLatin1String("org.freedesktop.login1.BlockedByInhibitorLock"))
        return Kind::Inhibited;
    return Kind::Other;
}

// Whether another program holds a lock that blocks a shutdown: logind refuses such a request to
// whoever may not override it with the same error as one it may not make at all.
bool blockedByInhibitor(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    bool blocked = false;
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        list.beginStructure();
        list >> what >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        if (mode == QLatin1String("block") && what.split(QLatin1Char(':')).contains(QLatin1String("shutdown")))
            blocked = true;
    }
    list.endArray();
    return blocked;
}

void finish(const QString& name, const Done& done, PowerOffResult result)
{
    QDBusConnection::disconnectFromBus(name);
    done(result);
}

} // namespace

// Through systemd-logind, with the desktop's own permission to power off: no root rights, no shell
// command. With interactive false polkit asks no password; it answers yes or no. Other programs'
// inhibitors may still refuse. The call is asynchronous, so the window stays responsive while polkit
// thinks. A connection of its own per request, so that a bus that was missing or restarted earlier
// does not matter.
void ShutdownSystem(Done done)
{
    static int requests = 0;
    const QString name = QStringLiteral("brevimo-power-off-%1").arg(++requests);
    // The address is read at each request: the bus library would keep the first one it saw.
    const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    QDBusConnection bus = address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, name)
                                            : QDBusConnection::connectToBus(address, name);
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(name);
        answerLater(std::move(done), PowerOffResult::NoService);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kLogin1, kPath, kManager, QStringLiteral("PowerOff"));
    call << false;
    call.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kTimeoutMs), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, bus, name, done] {
        watcher->deleteLater();
        if (!watcher->isError())
            return finish(name, done, PowerOffResult::Accepted);
        switch (kindOf(watcher->error().name())) {
        case Kind::NoService:
            return finish(name, done, PowerOffResult::NoService);
        case Kind::NoAnswer:
            return finish(name, done, PowerOffResult::NoAnswer);
        case Kind::Inhibited:
            return finish(name, done, PowerOffResult::Inhibited);
        case Kind::Other:
            return finish(name, done, PowerOffResult::Failed);
        case Kind::Denied:
            break;
        }
        const QDBusMessage list =
            QDBusMessage::createMethodCall(kLogin1, kPath, kManager, QStringLiteral("ListInhibitors"));
        auto* inhibitors = new QDBusPendingCallWatcher(bus.asyncCall(list, kTimeoutMs), QCoreApplication::instance());
        QObject::connect(inhibitors, &QDBusPendingCallWatcher::finished, inhibitors, [inhibitors, name, done] {
            inhibitors->deleteLater();
            finish(name, done,
                   blockedByInhibitor(inhibitors->reply()) ? PowerOffResult::Inhibited : PowerOffResult::NotPermitted);
        });
    });
}
