#include "sound/Shutdown.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QMetaObject>

namespace {

// Long enough for polkit to answer, short enough that a hung service is given up in the end.
constexpr int kTimeoutMs = 25000;

void answerLater(std::function<void(bool)> done, bool accepted)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(done), accepted] { done(accepted); }, Qt::QueuedConnection);
}

} // namespace

// Through systemd-logind, with the desktop's own permission to power off: no root rights, no shell
// command. With interactive false polkit asks no password; it answers yes or no. Other programs'
// inhibitors may still refuse. The call is asynchronous, so the window stays responsive while polkit
// thinks. A connection of its own per request, so that a bus that was missing or restarted earlier
// does not matter.
void ShutdownSystem(std::uint32_t flags, std::function<void(bool accepted)> done)
{
    Q_UNUSED(flags); // a power-off here always ends the other programs
    static int requests = 0;
    const QString name = QStringLiteral("brevimo-power-off-%1").arg(++requests);
    // The address is read at each request: the bus library would keep the first one it saw.
    const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    QDBusConnection bus = address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, name)
                                            : QDBusConnection::connectToBus(address, name);
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(name);
        answerLater(std::move(done), false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
    call << false;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kTimeoutMs), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, name, done = std::move(done)] {
                         const bool accepted = !watcher->isError();
                         watcher->deleteLater();
                         QDBusConnection::disconnectFromBus(name);
                         done(accepted);
                     });
}
