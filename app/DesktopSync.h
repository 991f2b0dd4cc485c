#pragma once

#include "common/QuickTask.h"

#include <QObject>

#include <memory>

class CountdownController;
class TIdleInhibitor;
class TMainForm;
class TTrayIcon;

// The desktop follows the countdown: the idle inhibitor is held while one runs, and the tray icon
// (where the desktop has a tray) shows it; the tray's menu is a client of the controller's commands.
class DesktopSync : public QObject
{
    Q_OBJECT
public:
    // withTray: the tray icon is made at once, whether or not the desktop shows it (tests); otherwise
    // showTray() makes it later.
    DesktopSync(CountdownController& controller, TMainForm& window, const TQuickTaskList& tasks,
                TIdleInhibitor& inhibitor, bool withTray, QObject* parent = nullptr);
    ~DesktopSync() override;

    // Makes the tray icon where the desktop has a tray; without one nothing happens and nothing is
    // said: the window keeps its task-bar entry when minimised. Finding out takes the desktop a
    // moment, so it waits until the window shows.
    void showTray();
    TTrayIcon* trayIcon() const { return m_tray.get(); }
    // Follows the controller's state now.
    void sync();

private:
    void makeTray();

    CountdownController& m_controller;
    TMainForm& m_window;
    const TQuickTaskList& m_tasks;
    TIdleInhibitor& m_inhibitor;
    std::unique_ptr<TTrayIcon> m_tray;
};
