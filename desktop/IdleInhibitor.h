#pragma once

#include <QObject>
#include <QVariant>

// Keeps the machine from suspending when it goes idle while a countdown runs. On Linux through an
// "idle" inhibitor lock of systemd-logind on the system bus, held by a file descriptor (closing it
// releases it); requests never wait for logind, and without it nothing happens. On Windows through the
// GUI thread's execution state, which asks that the system stay awake. Lives on the GUI thread.
class TIdleInhibitor : public QObject
{
    Q_OBJECT
public:
    explicit TIdleInhibitor(QObject* parent = nullptr);
    ~TIdleInhibitor() override;

    // Holds the lock while on is true, releases it when false. Repeated calls change nothing.
    void setHeld(bool on);
    bool isHeld() const { return m_wanted; }

private:
    bool m_wanted = false;
    bool m_pending = false;
    QVariant m_lock; // Linux: logind's file descriptor, while it is held
};
