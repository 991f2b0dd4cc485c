#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>

// Keeps the machine from suspending when it goes idle, through an "idle" inhibitor lock of
// systemd-logind on the system bus. The lock is held by a file descriptor: closing it releases it.
// Requests never wait for logind; without it nothing happens.
class TIdleInhibitor : public QObject
{
    Q_OBJECT
public:
    explicit TIdleInhibitor(QObject* parent = nullptr);

    // Holds the lock while on is true, releases it when false. Repeated calls change nothing.
    void setHeld(bool on);
    bool isHeld() const { return m_wanted; }

private:
    bool m_wanted = false;
    bool m_pending = false;
    QDBusUnixFileDescriptor m_lock;
};
