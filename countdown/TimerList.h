#pragma once

#include "countdown/Countdown.h"

#include <QList>
#include <QObject>

#include <memory>

class Clock;
class Settings;
class Ticker;

// One open timer: its number (1 is the first; "Brevimo (2)", the D-Bus object /Timer/2), the name it
// was opened with, and its countdown. Made and owned by TimerList.
class Timer : public QObject
{
    Q_OBJECT
public:
    Timer(int number, const QString& name, Ticker& ticker, const Clock& clock, const Settings& settings);

    int number() const { return m_number; }
    // The name it was opened with (a title, a task's caption); empty for a numbered one.
    const QString& name() const { return m_name; }
    Countdown& countdown() { return m_countdown; }
    const Countdown& countdown() const { return m_countdown; }

private:
    int m_number;
    QString m_name;
    Countdown m_countdown;
};

// The open timers of the program, first opened first (kclock's TimerModel). Everything that shows
// or serves the timers follows it: the windows, the tray, the D-Bus objects, the sound stage, the
// state file. GUI thread only.
class TimerList : public QObject
{
    Q_OBJECT
public:
    TimerList(Ticker& ticker, const Clock& clock, const Settings& settings, QObject* parent = nullptr);
    ~TimerList() override;

    // Opens a timer named name (empty: numbered). number, when it is not open, is its number (a
    // restart's); otherwise it gets the lowest free one. timerAdded() has been emitted when it returns.
    Timer& open(const QString& name = QString(), int number = 0);
    // Takes the timer out of the list: its countdown ticks no more, timerRemoved() is emitted, and
    // the caller owns it from then on (it deletes it once nothing that showed it is left).
    std::unique_ptr<Timer> remove(Timer& timer);

    const QList<Timer*>& timers() const { return m_timers; }
    int size() const { return int(m_timers.size()); }
    // The open timer of that number, or null.
    Timer* find(int number) const;
    // The first one open: what a control command acts on unless it names another, and the root
    // D-Bus object's. Null only while none is open.
    Timer* first() const;
    // The timer that the tray and the task bar show: the one counting that is due soonest, else the
    // first one held; null when none runs.
    Timer* soonest() const;

signals:
    void timerAdded(Timer* timer);
    // timer is still whole while this runs.
    void timerRemoved(Timer* timer);

private:
    Ticker& m_ticker;
    const Clock& m_clock;
    const Settings& m_settings;
    QList<Timer*> m_timers;
};
