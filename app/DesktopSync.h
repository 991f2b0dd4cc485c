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
    DesktopSync(CountdownController& controller, TMainForm& window, const TQuickTaskList& tasks,
                TIdleInhibitor& inhibitor, bool withTray, QObject* parent = nullptr);
    ~DesktopSync() override;

    TTrayIcon* trayIcon() const { return m_tray.get(); }
    // Follows the controller's state now.
    void sync();

private:
    CountdownController& m_controller;
    TIdleInhibitor& m_inhibitor;
    std::unique_ptr<TTrayIcon> m_tray;
};
