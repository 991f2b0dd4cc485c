#include "desktop/TrayHost.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QGuiApplication>

bool trayHostReadsOverBus()
{
    // The toolkit's own test: its desktop integrations (X11, Wayland) use the bus's tray when a
    // watcher says a host is there, and only then.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusInterface host(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, bus);
    return host.isValid() && host.property("IsStatusNotifierHostRegistered").toBool();
}
