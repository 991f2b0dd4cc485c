/*
 * Takes and releases the idle lock through an asynchronous call to logind. setHeld() records the
 * wish at once, and the reply handler compares it with the answer when that arrives. The lock
 * lives as long as the descriptor in m_lock.
 */
#include "desktop/IdleInhibitor.h"

#include "common/Gettext.h"
#include "common/ProgramTitle.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QGuiApplication>

TIdleInhibitor::TIdleInhibitor(QObject* parent) : QObject(parent) {}

TIdleInhibitor::~TIdleInhibitor() = default;

void TIdleInhibitor::setHeld(bool on)
{
    if (on == m_wanted)
        return;
    m_wanted = on;
    if (!on) {
        m_lock.clear(); // closes our copy: logind lets go
        return;
    }
    // One request at a time: switched on, off and on again before the answer, the first request's
    // reply still serves.
    if (m_pending || m_lock.isValid())
        return;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("idle") << programTitle() << gnugettext::gettext("Countdown running")
         << QStringLiteral("block");
    m_pending = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        m_pending = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        // A countdown that ended while logind was answering wants no lock any more.
        if (reply.isValid() && m_wanted)
            m_lock = QVariant::fromValue(reply.value());
        w->deleteLater();
    });
}
