#pragma once

#include <QObject>
#include <QString>

class Timer;
class TimerList;

// The program's entry in the Linux task bar and dock, which follows the open timers: the progress of
// the timer due soonest (the one the tray shows), elapsed over its length, while it counts or is
// held; urgent while an alarm waits to be acknowledged; the number of timers counting while more
// than one counts. Sent through launcher::send() (desktop/LauncherSignal.h), each value only when it
// changes and the progress only when its whole percentage does: no wake-up of its own, at most a
// hundred progress updates a countdown. GUI thread only.
class LauncherEntry : public QObject
{
    Q_OBJECT
public:
    // The desktop entry the program's windows belong to (their app id), as the signal names it.
    static const QString kAppUri;

    // What the entry shows.
    struct Values
    {
        bool progressVisible = false;
        int percent = 0; // elapsed, 0 to 100, while progressVisible
        bool urgent = false;
        bool countVisible = false;
        int count = 0; // timers counting, while countVisible
    };

    // Follows timers; sends nothing until start().
    explicit LauncherEntry(const TimerList& timers, QObject* parent = nullptr);

    // Sends from now on, without a session bus nothing: first progress-visible, urgent and
    // count-visible false, so that what a run that crashed left is cleared, then the timers' state and
    // every change of it. Once; a later call does nothing.
    void start();
    // The values as the timers stand now.
    Values values() const;

private:
    void follow(const Timer* timer);
    void update();

    const TimerList& m_timers;
    bool m_started = false;
    Values m_sent; // as the dock has them
    int m_sentPercent = -1;
    int m_sentCount = -1;
};
