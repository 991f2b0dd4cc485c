#include "desktop/Notifier.h"

#include "common/ProgramTitle.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>

#include <utility>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

constexpr int kImageSize = 64;

// Adds the program's picture to the hints as image-data, (iiibiiay): width, height, bytes a row,
// alpha, bits a sample, channels, then the pixels as RGBA bytes. False when the program has none.
bool addImage(QVariantMap& hints)
{
    const QIcon icon = QGuiApplication::windowIcon();
    if (icon.isNull())
        return false;
    const QImage image =
        icon.pixmap(QSize(kImageSize, kImageSize), 1.0).toImage().convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull())
        return false;
    QDBusArgument data;
    data.beginStructure();
    data << image.width() << image.height() << int(image.bytesPerLine()) << true << 8 << 4
         << QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    data.endStructure();
    hints.insert(QStringLiteral("image-data"), QVariant::fromValue(data));
    return true;
}

} // namespace

void TNotifier::notify(const QString& summary, const QString& body, const QList<NotificationAction>& actions)
{
    m_withdrawQueued = false;
    if (m_waiting)
        m_queued = Note{summary, body, actions};
    else
        send(Note{summary, body, actions});
}

void TNotifier::withdraw()
{
    m_queued.reset();
    if (m_waiting) {
        m_withdrawQueued = true;
        return;
    }
    if (m_shownId != 0)
        close(std::exchange(m_shownId, 0));
}

void TNotifier::send(const Note& note)
{
    // The bus is reached at the first alarm, not at start-up.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    if (!m_listening) {
        m_listening = bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                                  SLOT(onActionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onNotificationClosed(uint, uint)));
        // Sent just before ActionInvoked by a service that can hand the focus over (GNOME Shell,
        // KDE Plasma).
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActivationToken"), this,
                    SLOT(onActivationToken(uint, QString)));
    }
    if (m_markup == Markup::Unknown) {
        m_queued = note;
        askCapabilities();
        return;
    }
    notifyNow(note);
}

void TNotifier::notifyNow(const Note& note)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString body = m_markup == Markup::Read ? note.body.toHtmlEscaped() : note.body;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(uchar(2))},
                      {QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName()}};
    // The picture itself: the icon's name is known only where an installed copy put it in the theme.
    const QString iconName = addImage(hints) ? QString() : QStringLiteral("brevimo");
    QStringList actions{QStringLiteral("default"), note.summary};
    if (m_buttons)
        for (const NotificationAction& action : note.actions)
            actions << action.key << action.label;
    call << programTitle() << m_shownId << iconName << note.summary << body << actions << hints << int(0);
    m_waiting = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        w->deleteLater();
        m_waiting = false;
        m_shownId = reply.isValid() ? reply.value() : 0;
        if (m_queued) {
            const Note next = *std::exchange(m_queued, std::nullopt);
            send(next);
        } else if (std::exchange(m_withdrawQueued, false)) {
            withdraw();
        }
    });
}

void TNotifier::askCapabilities()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_waiting = true;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QStringList> reply = *w;
        w->deleteLater();
        m_waiting = false;
        if (reply.isValid()) {
            m_markup = reply.value().contains(QLatin1String("body-markup")) ? Markup::Read : Markup::Shown;
            m_buttons = reply.value().contains(QLatin1String("actions"));
        }
        if (m_queued) {
            // Without an answer the note goes as it is, and the next one asks again.
            const Note next = *std::exchange(m_queued, std::nullopt);
            notifyNow(next);
        } else {
            m_withdrawQueued = false; // withdrawn before it was sent: nothing is on the desktop
        }
    });
}

void TNotifier::close(uint id)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call << id;
    bus.asyncCall(call);
}
