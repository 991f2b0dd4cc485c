#pragma once

#include <QObject>

#include <functional>
#include <memory>

class RecentTimers;
class Settings;
class TIdleInhibitor;
class TTrayIcon;
class Timer;
class TimerList;
class TimerWindow;

// The desktop follows the timers: the idle inhibitor is held while any counts, and the one tray icon
// (where the desktop has a tray) shows the timer due soonest; the tray's menu gives the countdowns'
// commands and shows or hides their windows.
class DesktopSync : public QObject
{
    Q_OBJECT
public:
    // The window of an open timer.
    using WindowOf = std::function<TimerWindow*(const Timer& timer)>;

    // withTray: the tray icon is made at once, whether or not the desktop shows it (tests); otherwise
    // showTray() makes it later.
    DesktopSync(TimerList& timers, const Settings& settings, TIdleInhibitor& inhibitor, WindowOf windowOf,
                bool withTray, QObject* parent = nullptr);
    ~DesktopSync() override;

    // Makes the tray icon where the desktop has a tray; without one nothing happens and nothing is
    // said: the window keeps its task-bar entry when minimised. Finding out takes the desktop a
    // moment, so it waits until the window shows.
    void showTray();
    TTrayIcon* trayIcon() const { return m_tray.get(); }
    // Follows the timers' state now.
    void sync();
    // The tray's "Recent" offers these from now on; one chosen starts again on the first timer.
    void followRecent(RecentTimers& recent);

signals:
    // "New Timer" in the tray's menu.
    void newTimerRequested();

private:
    void follow(Timer* timer);
    void makeTray();
    // The tray's menu shows the timers, their states and the tasks: it is brought up to date.
    void menuChanged();

    TimerList& m_timers;
    const Settings& m_settings;
    TIdleInhibitor& m_inhibitor;
    WindowOf m_windowOf;
    RecentTimers* m_recent = nullptr;
    std::unique_ptr<TTrayIcon> m_tray;
    const Timer* m_shown = nullptr; // the timer the tray shows: the one due soonest
};
