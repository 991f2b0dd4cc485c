#include "desktop/LauncherSignal.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace launcher {

bool available()
{
    return QDBusConnection::sessionBus().isConnected();
}

void send(const QString& appUri, const QVariantMap& properties)
{
    // The listeners match the signal by its interface and app_uri, from any object.
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/brevimo/Brevimo/LauncherEntry"),
                                   QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    signal << appUri << properties;
    QDBusConnection::sessionBus().send(signal);
}

} // namespace launcher
