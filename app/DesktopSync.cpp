#include "app/DesktopSync.h"

#include "app/MainForm.h"
#include "common/QuickTask.h"
#include "countdown/CountdownController.h"
#include "desktop/IdleInhibitor.h"
#include "desktop/TrayIcon.h"

DesktopSync::DesktopSync(CountdownController& controller, TMainForm& window, const TQuickTaskList& tasks,
                         TIdleInhibitor& inhibitor, bool withTray, QObject* parent)
    : QObject(parent), m_controller(controller), m_window(window), m_tasks(tasks), m_inhibitor(inhibitor)
{
    if (withTray)
        makeTray();
    connect(&controller, &CountdownController::changed, this, &DesktopSync::sync);
}

DesktopSync::~DesktopSync() = default;

void DesktopSync::showTray()
{
    if (m_tray || !TMainForm::trayAvailable())
        return;
    makeTray();
    sync();
}

void DesktopSync::makeTray()
{
    CountdownController& c = m_controller;
    TMainForm& window = m_window;
    TTrayIcon::Actions actions;
    actions.toggleWindow = [&window] {
        if (window.isVisible() && !window.isMinimized())
            window.hide();
        else
            window.raiseWindow();
    };
    actions.windowShown = [&window] { return window.isVisible() && !window.isMinimized(); };
    actions.startQuickTimer = [&c](int i) { TMainForm::runHandler([&c, i] { c.startQuickTimer(i); }); };
    actions.startQuickTask = [&c](int i) { TMainForm::runHandler([&c, i] { c.startQuickTask(i); }); };
    actions.quickTasks = [&tasks = m_tasks] {
        QStringList captions;
        for (const TQuickTaskInfo& task : tasks)
            captions << task.Caption;
        return captions;
    };
    actions.clear = [&c] { TMainForm::runHandler([&c] { c.clear(); }); };
    actions.pauseState = [&c] {
        switch (c.state()) {
        case CountdownState::Counting:
            return TTrayIcon::Actions::Pause::Running;
        case CountdownState::Paused:
            return TTrayIcon::Actions::Pause::Paused;
        default:
            return TTrayIcon::Actions::Pause::None;
        }
    };
    actions.togglePause = [&c] { TMainForm::runHandler([&c] { c.togglePause(); }); };
    m_tray = std::make_unique<TTrayIcon>(TMainForm::quickTimerTexts(), std::move(actions));
}

void DesktopSync::sync()
{
    const CountdownState state = m_controller.state();
    const bool running = state == CountdownState::Counting || state == CountdownState::Paused;
    // A held countdown cannot expire: the machine may sleep meanwhile.
    m_inhibitor.setHeld(state == CountdownState::Counting);
    if (m_tray)
        m_tray->update(running ? m_controller.secondsLeft() : -1, m_controller.length(), m_controller.title());
}
