#include "desktop/Notifier.h"

// What every platform's notifier shares: the answers about the notification shown.

TNotifier::TNotifier(QObject* parent) : QObject(parent) {}

void TNotifier::onActionInvoked(uint id, const QString& action)
{
    if (id != m_shownId || id == 0)
        return;
    if (action == QLatin1String("default"))
        emit activated();
    else
        emit actionInvoked(action);
}

void TNotifier::onNotificationClosed(uint id, uint /*reason*/)
{
    // Dismissed by the user (or expired): nothing is left to replace.
    if (id == m_shownId)
        m_shownId = 0;
}
