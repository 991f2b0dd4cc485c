#pragma once

#include "common/QuickTask.h"

#include <QObject>

#include <memory>
#include <vector>

class CountdownController;
class TIdleInhibitor;
class TTrayIcon;
class Timer;

// The desktop follows the timers: the idle inhibitor is held while any counts, and the one tray icon
// (where the desktop has a tray) shows the timer due soonest; the tray's menu is a client of the
// controllers' commands.
class DesktopSync : public QObject
{
    Q_OBJECT
public:
    // timers: the open timers, first window first, as their owner keeps them. withTray: the tray
    // icon is made at once, whether or not the desktop shows it (tests); otherwise showTray() makes
    // it later.
    DesktopSync(const std::vector<Timer*>& timers, const TQuickTaskList& tasks, TIdleInhibitor& inhibitor,
                bool withTray, QObject* parent = nullptr);
    ~DesktopSync() override;

    // Follows this controller's changes from now on.
    void follow(CountdownController& controller);

    // Makes the tray icon where the desktop has a tray; without one nothing happens and nothing is
    // said: the window keeps its task-bar entry when minimised. Finding out takes the desktop a
    // moment, so it waits until the window shows.
    void showTray();
    TTrayIcon* trayIcon() const { return m_tray.get(); }
    // Follows the timers' state now.
    void sync();
    // The timer the tray shows: the one counting that is due soonest, else the first one held; null
    // when none runs.
    Timer* shownTimer() const;

signals:
    // "New Timer" in the tray's menu.
    void newTimerRequested();

private:
    void makeTray();
    Timer* first() const;

    const std::vector<Timer*>& m_timers;
    const TQuickTaskList& m_tasks;
    TIdleInhibitor& m_inhibitor;
    std::unique_ptr<TTrayIcon> m_tray;
};
