#include "desktop/Notifier.h"

#include <utility>

// What every platform's notifier shares: the answers about the notification shown.

TNotifier::TNotifier(QObject* parent) : QObject(parent) {}

void TNotifier::onActionInvoked(uint id, const QString& action)
{
    if (id != m_shownId || id == 0)
        return;
    if (action == QLatin1String("default"))
        emit activated(std::exchange(m_activationToken, QString()));
    else
        emit actionInvoked(action);
}

void TNotifier::onActivationToken(uint id, const QString& token)
{
    if (id == m_shownId && id != 0)
        m_activationToken = token;
}

void TNotifier::onNotificationClosed(uint id, uint /*reason*/)
{
    // Dismissed by the user (or expired): nothing is left to replace.
    if (id == m_shownId) {
        m_shownId = 0;
        m_activationToken.clear();
    }
}
