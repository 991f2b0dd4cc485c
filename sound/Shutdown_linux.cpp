#include "sound/Shutdown.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace {

// Long enough for polkit to answer, short enough that a hung service cannot freeze the window.
constexpr int kTimeoutMs = 5000;
const QString kConnectionName = QStringLiteral("brevimo-power-off");

} // namespace

// Through systemd-logind, with the desktop's own permission to power off: no root rights, no shell
// command. With interactive false polkit asks no password; it answers yes or no. Other programs'
// inhibitors may still refuse. A connection of its own per request, so that a bus that was missing
// or restarted earlier does not matter.
bool ShutdownSystem(std::uint32_t flags)
{
    Q_UNUSED(flags); // a power-off here always ends the other programs
    bool accepted = false;
    {
        // The address is read at each request: the bus library would keep the first one it saw.
        const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
        QDBusConnection bus = address.isEmpty()
                                  ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, kConnectionName)
                                  : QDBusConnection::connectToBus(address, kConnectionName);
        if (bus.isConnected()) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
            call << false;
            accepted = bus.call(call, QDBus::Block, kTimeoutMs).type() == QDBusMessage::ReplyMessage;
        }
    }
    QDBusConnection::disconnectFromBus(kConnectionName);
    return accepted;
}
