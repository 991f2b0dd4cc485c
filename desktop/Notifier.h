#pragma once

#include <QObject>

// Desktop notifications through org.freedesktop.Notifications on the session bus. Calls never wait
// for the service; without one nothing happens.
class TNotifier : public QObject
{
    Q_OBJECT
public:
    explicit TNotifier(QObject* parent = nullptr);

    // Shows a notification that stays until it is dismissed; activating it emits activated().
    void notify(const QString& summary, const QString& body);

signals:
    void activated();

private slots:
    void onActionInvoked(uint id, const QString& action);

private:
    uint m_lastId = 0;
    bool m_listening = false;
};
