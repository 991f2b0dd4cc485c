#include "sound/Shutdown.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace {

// Long enough for polkit to answer, short enough that a missing service cannot freeze the window.
constexpr int kTimeoutMs = 5000;

} // namespace

// Through systemd-logind, with the desktop's own permission to power off: no root rights, no
// shell command. With interactive false polkit may not ask for a password; it answers yes or no.
bool ShutdownSystem(quint32 flags)
{
    Q_UNUSED(flags); // a power-off always closes the other programs here
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
    call << false;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}
