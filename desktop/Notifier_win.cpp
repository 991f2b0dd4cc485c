#include "desktop/Notifier.h"

#include "desktop/TrayIcon.h"

#include <QPointer>
#include <QSystemTrayIcon>

#include <utility>

// Windows shows one balloon at a time over the tray icon: a new one replaces the last, whichever
// timer's it was, and a click on it belongs to the notifier that showed it.

namespace {

QPointer<TNotifier> g_balloonOwner;

// The number a shown balloon answers to: Windows gives balloons no id.
constexpr uint kBalloon = 1;

void followClicks(QSystemTrayIcon* tray)
{
    static QPointer<QSystemTrayIcon> followed;
    if (followed == tray)
        return;
    followed = tray;
    QObject::connect(tray, &QSystemTrayIcon::messageClicked, tray, [] {
        if (g_balloonOwner && g_balloonOwner->shownId() != 0)
            emit g_balloonOwner->activated(QString());
    });
}

} // namespace

void TNotifier::notify(const QString& summary, const QString& body, const QList<NotificationAction>&)
{
    QSystemTrayIcon* tray = TTrayIcon::shown();
    if (!tray || !QSystemTrayIcon::supportsMessages())
        return;
    followClicks(tray);
    if (g_balloonOwner && g_balloonOwner != this)
        g_balloonOwner->m_shownId = 0; // its balloon is replaced
    g_balloonOwner = this;
    // Balloons are plain text. Windows decides how long one stays; the longest it may is asked for.
    tray->showMessage(summary, body, QSystemTrayIcon::Information, 60 * 1000);
    m_shownId = kBalloon;
}

void TNotifier::withdraw()
{
    if (std::exchange(m_shownId, 0) == 0 || g_balloonOwner != this)
        return;
    g_balloonOwner = nullptr;
    // An empty balloon takes the one shown off the screen.
    if (QSystemTrayIcon* tray = TTrayIcon::shown())
        tray->showMessage(QString(), QString(), QSystemTrayIcon::NoIcon);
}

void TNotifier::send(const Note&) {}

void TNotifier::notifyNow(const Note&) {}

void TNotifier::askCapabilities() {}

void TNotifier::close(uint) {}
