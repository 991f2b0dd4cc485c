/*
 * Derives two desktop effects, an idle inhibition and a tray display, from the states of the open
 * timers, and turns tray menu choices into controller commands. sync() recomputes both effects
 * from the whole timer list whenever a followed controller changes, so no countdown state is
 * cached here. The timer and task lists are references to the owner's containers, which must
 * outlive this object, and the menu callbacks read them when called. Commands run through
 * TMainForm::runHandler, so an exception ends in an error box.
 */
#include "app/DesktopSync.h"

#include "app/MainForm.h"
#include "app/Timer.h"
#include "common/DurationText.h"
#include "common/Gettext.h"
#include "common/QuickTask.h"
#include "countdown/CountdownController.h"
#include "desktop/IdleInhibitor.h"
#include "desktop/TrayIcon.h"

namespace {

// What a tray entry's Pause/Resume offers for a countdown in this state.
TTrayIcon::Actions::Pause pauseOf(CountdownState state)
{
    switch (state) {
    case CountdownState::Counting:
        return TTrayIcon::Actions::Pause::Running;
    case CountdownState::Paused:
        return TTrayIcon::Actions::Pause::Paused;
    case CountdownState::Idle:
        break;
    }
    return TTrayIcon::Actions::Pause::None;
}

} // namespace

DesktopSync::DesktopSync(const std::vector<Timer*>& timers, const TQuickTaskList& tasks, TIdleInhibitor& inhibitor,
                         bool withTray, QObject* parent)
    : QObject(parent), m_timers(timers), m_tasks(tasks), m_inhibitor(inhibitor)
{
    if (withTray)
        makeTray();
}

// Defined here because destroying the unique_ptr needs the full TTrayIcon type, which the header
// only declares.
DesktopSync::~DesktopSync() = default;

void DesktopSync::follow(CountdownController& controller)
{
    // Only the controller's signal is watched. A timer added to or removed from the list shows up
    // at the next sync().
    connect(&controller, &CountdownController::changed, this, &DesktopSync::sync);
}

void DesktopSync::showTray()
{
    // An existing icon is kept, so calling this again changes nothing.
    if (m_tray || !TMainForm::trayAvailable())
        return;
    makeTray();
    // A countdown may be running already, and the new icon would otherwise wait for the next
    // change to show it.
    sync();
}

Timer* DesktopSync::first() const
{
    return m_timers.empty() ? nullptr : m_timers.front();
}

void DesktopSync::makeTray()
{
    // The window's own entries act on the first window, as they did when there was one.
    const auto run = [this](const std::function<void(CountdownController&)>& f) {
        // The first timer is looked up at each click, since the list may have changed; with no
        // timers the command is dropped. Capturing f by reference works because runHandler calls
        // the lambda before it returns.
        if (Timer* t = first())
            TMainForm::runHandler([&f, t] { f(t->controller); });
    };
    TTrayIcon::Actions actions;
    actions.toggleWindow = [this] {
        Timer* t = first();
        if (!t)
            return;
        // Qt counts a minimised window as visible, so both tests are needed: a minimised window is
        // raised rather than hidden.
        if (t->window.isVisible() && !t->window.isMinimized())
            t->window.hide();
        else
            t->window.raiseWindow();
    };
    actions.windowShown = [this] {
        const Timer* t = first();
        return t && t->window.isVisible() && !t->window.isMinimized();
    };
    // run is local to makeTray(), so each stored action captures a copy of it; the copy holds only
    // this.
    actions.startQuickTimer = [run](int i) { run([i](CountdownController& c) { c.startQuickTimer(i); }); };
    actions.startQuickTask = [run](int i) { run([i](CountdownController& c) { c.startQuickTask(i); }); };
    actions.quickTasks = [&tasks = m_tasks] {
        QStringList captions;
        for (const TQuickTaskInfo& task : tasks)
            captions << task.Caption;
        return captions;
    };
    actions.clear = [run] { run([](CountdownController& c) { c.clear(); }); };
    actions.pauseState = [this] {
        const Timer* t = first();
        return pauseOf(t ? t->controller.state() : CountdownState::Idle);
    };
    actions.togglePause = [run] { run([](CountdownController& c) { c.togglePause(); }); };
    actions.newTimer = [this] { emit newTimerRequested(); };
    actions.timers = [this] {
        QList<TTrayIcon::Actions::Timer> timers;
        // Entries keep the order of m_timers, because timerCommand uses its index on that same
        // list.
        for (const Timer* t : m_timers) {
            TTrayIcon::Actions::Timer entry;
            entry.text = t->view.name();
            const CountdownState state = t->controller.state();
            if (state != CountdownState::Idle)
                entry.text += QStringLiteral(": ") + gnugettext::format(gnugettext::gettext("%s left"),
                                                                        {durationText(t->controller.secondsLeft())});
            entry.pause = pauseOf(state);
            timers << entry;
        }
        return timers;
    };
    actions.timerCommand = [this](int index, TTrayIcon::Actions::TimerCommand command) {
        if (index < 0 || index >= int(m_timers.size()))
            return; // closed since the menu opened
        Timer* t = m_timers[std::size_t(index)];
        switch (command) {
        case TTrayIcon::Actions::TimerCommand::TogglePause:
            TMainForm::runHandler([t] { t->controller.togglePause(); });
            break;
        case TTrayIcon::Actions::TimerCommand::Clear:
            TMainForm::runHandler([t] { t->controller.clear(); });
            break;
        case TTrayIcon::Actions::TimerCommand::Show:
            t->window.raiseWindow();
            break;
        }
    };
    m_tray = std::make_unique<TTrayIcon>(TMainForm::quickTimerTexts(), std::move(actions));
}

Timer* DesktopSync::shownTimer() const
{
    // One pass finds both candidates. With timers paused at 10 s, counting at 60 s and counting at
    // 30 s, held is the first and soonest moves from the second to the third, which is returned
    // although the paused one has less left. The strict comparison lets the earlier window win a
    // tie.
    Timer* soonest = nullptr;
    Timer* held = nullptr;
    for (Timer* t : m_timers) {
        const CountdownState state = t->controller.state();
        if (state == CountdownState::Counting && (!soonest || t->controller.msLeft() < soonest->controller.msLeft()))
            soonest = t;
        else if (state == CountdownState::Paused && !held)
            held = t;
    }
    return soonest ? soonest : held;
}

void DesktopSync::sync()
{
    bool counting = false;
    for (const Timer* t : m_timers)
        counting = counting || t->controller.state() == CountdownState::Counting;
    // A held countdown cannot expire: the machine may sleep meanwhile.
    m_inhibitor.setHeld(counting);
    // The inhibitor has been set by now, so it follows the timers even where there is no tray.
    if (!m_tray)
        return;
    if (const Timer* shown = shownTimer())
        m_tray->update(shown->controller.secondsLeft(), shown->controller.length(), shown->controller.title());
    else
        m_tray->update(-1, 0, QString());
}
