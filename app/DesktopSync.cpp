/*
 * Keeps the idle inhibitor and the tray icon in step with the timer list, and turns the tray
 * menu's choices into calls on countdowns and windows. follow() connects each timer's signals to
 * sync(), which recomputes the inhibitor and the icon from scratch, and to menuChanged(), which
 * refreshes the menu. makeTray() builds the callbacks through which the menu reads state and sends
 * commands. The tray may come late or not at all, so code outside those callbacks checks m_tray
 * first. The constructor does not call sync(): the first state goes out with a signal, showTray()
 * or a direct call.
 */
#include "app/DesktopSync.h"

#include "app/MainForm.h"
#include "app/TimerWindow.h"
#include "common/DurationText.h"
#include "common/Gettext.h"
#include "countdown/TimerList.h"
#include "countdown/TypedStart.h"
#include "desktop/IdleInhibitor.h"
#include "desktop/TrayIcon.h"
#include "settings/Settings.h"
#include "state/RecentTimers.h"

namespace {

// What a tray entry's Pause/Resume offers for a countdown in this state.
TTrayIcon::Actions::Pause pauseOf(CountdownState state)
{
    // Without a default label, a compiler can warn when a new state is not handled here.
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

DesktopSync::DesktopSync(TimerList& timers, const Settings& settings, TIdleInhibitor& inhibitor, WindowOf windowOf,
                         bool withTray, QObject* parent)
    : QObject(parent), m_timers(timers), m_settings(settings), m_inhibitor(inhibitor), m_windowOf(std::move(windowOf))
{
    // Timers already in the list send no timerAdded to this object, so they are connected by hand.
    for (Timer* timer : m_timers.timers())
        follow(timer);
    connect(&m_timers, &TimerList::timerAdded, this, [this](Timer* timer) {
        follow(timer);
        sync();
        menuChanged();
    });
    connect(&m_timers, &TimerList::timerRemoved, this, [this] {
        sync();
        menuChanged();
    });
    connect(&m_settings, &Settings::tasksChanged, this, &DesktopSync::menuChanged);
    if (withTray)
        makeTray();
}

void DesktopSync::menuChanged()
{
    // Before a panel asks for the menu's layout, which it may do before the menu is opened.
    if (m_tray)
        m_tray->timersChanged();
}

// Defined here because the header only declares TTrayIcon, and unique_ptr needs the complete type
// to delete it.
DesktopSync::~DesktopSync() = default;

void DesktopSync::follow(Timer* timer)
{
    const Countdown* c = &timer->countdown();
    // The list's type is deduced from its elements, so a signal with other parameters cannot join
    // this loop and needs its own connect().
    for (auto changed :
         {&Countdown::stateChanged, &Countdown::lengthChanged, &Countdown::titleChanged, &Countdown::endTimeChanged})
        connect(c, changed, this, &DesktopSync::sync);
    // Of a mere new second only the timer that the tray shows is worth a look: which timer is due
    // soonest changes only with a start, a pause, an end or a moment moved.
    connect(c, &Countdown::secondsLeftChanged, this, [this, timer] {
        // m_shown is only compared here, never dereferenced; sync() assigns it anew before using
        // it. With three timers counting, the seconds of two of them cause no sync().
        if (timer == m_shown)
            sync();
    });
    for (auto changed : {&Countdown::stateChanged, &Countdown::titleChanged})
        connect(c, changed, this, &DesktopSync::menuChanged);
}

void DesktopSync::showTray()
{
    // Repeated calls are harmless: once an icon exists, nothing more is made.
    if (m_tray || !TMainForm::trayAvailable())
        return;
    makeTray();
    // A new icon knows no time or title until sync() gives it the current ones.
    sync();
}

void DesktopSync::makeTray()
{
    // The menu's own entries act on the first timer.
    const auto run = [this](const std::function<void(Countdown&)>& f) {
        // The first timer is looked up on each call, so the entries follow the list as it changes,
        // and do nothing when it is empty. f is borrowed by reference, so runHandler() has to call
        // the lambda before it returns.
        if (Timer* t = m_timers.first())
            TMainForm::runHandler([&f, t] { f(t->countdown()); });
    };
    const auto firstWindow = [this]() -> TMainForm* {
        Timer* t = m_timers.first();
        TimerWindow* w = t ? m_windowOf(*t) : nullptr;
        return w ? &w->window : nullptr;
    };
    TTrayIcon::Actions actions;
    actions.toggleWindow = [this, firstWindow] {
        TMainForm* window = firstWindow();
        if (!window)
            return;
        // A minimised window counts as not shown, so the entry raises it rather than hiding it.
        // windowShown uses the same test and must stay in agreement.
        if (window->isVisible() && !window->isMinimized())
            window->hide();
        else
            window->raiseWindow();
        // Showing or hiding a window is not among the signals connected here, so the menu is
        // refreshed by hand.
        menuChanged();
    };
    actions.windowShown = [firstWindow] {
        const TMainForm* window = firstWindow();
        return window && window->isVisible() && !window->isMinimized();
    };
    // The actions copy run and firstWindow, because they are called long after makeTray() and its
    // locals are gone.
    actions.startQuickTimer = [run](int i) { run([i](Countdown& c) { c.startPreset(i); }); };
    actions.startQuickTask = [run](int i) { run([i](Countdown& c) { c.startTask(i); }); };
    actions.quickTasks = [this] {
        QStringList captions;
        for (const TQuickTaskInfo& task : m_settings.tasks())
            captions << task.Caption;
        return captions;
    };
    actions.clear = [run] { run([](Countdown& c) { c.clear(); }); };
    actions.pauseState = [this] {
        const Timer* t = m_timers.first();
        // With no timer open the state counts as Idle, which offers neither Pause nor Resume.
        return pauseOf(t ? t->countdown().state() : CountdownState::Idle);
    };
    actions.togglePause = [run] { run([](Countdown& c) { c.togglePause(); }); };
    actions.newTimer = [this] { emit newTimerRequested(); };
    actions.timers = [this] {
        QList<TTrayIcon::Actions::Entry> entries;
        // Each timer gets an entry, even one without a window, whose name stays empty:
        // timerCommand takes the entry's position as an index into this same list, so skipping one
        // would shift the rest.
        for (const Timer* t : m_timers.timers()) {
            TTrayIcon::Actions::Entry entry;
            const TimerWindow* w = m_windowOf(*t);
            entry.text = w ? w->presenter.name() : QString();
            const CountdownState state = t->countdown().state();
            // A running or paused timer named "Tea" reads "Tea: " and then its time left; an idle
            // one is just "Tea".
            if (state != CountdownState::Idle)
                entry.text += QStringLiteral(": ") + gnugettext::format(gnugettext::gettext("%s left"),
                                                                        {durationText(t->countdown().secondsLeft())});
            entry.pause = pauseOf(state);
            entries << entry;
        }
        return entries;
    };
    actions.timerCommand = [this](int index, TTrayIcon::Actions::TimerCommand command) {
        if (index < 0 || index >= m_timers.size())
            return; // closed since the menu opened
        Timer* t = m_timers.timers()[index];
        switch (command) {
        case TTrayIcon::Actions::TimerCommand::TogglePause:
            TMainForm::runHandler([t] { t->countdown().togglePause(); });
            break;
        case TTrayIcon::Actions::TimerCommand::Clear:
            TMainForm::runHandler([t] { t->countdown().clear(); });
            break;
        case TTrayIcon::Actions::TimerCommand::Show:
            if (TimerWindow* w = m_windowOf(*t))
                w->window.raiseWindow();
            break;
        }
    };
    actions.startRecent = [this, run](const QString& text) {
        run([this, text](Countdown& c) {
            // Chosen again, it is the most recent; one that no longer reads (another language) starts
            // nothing.
            if (startTyped(c, text).isEmpty() && m_recent)
                m_recent->add(text);
        });
    };
    m_tray = std::make_unique<TTrayIcon>(TMainForm::quickTimerTexts(), std::move(actions));
    if (m_recent)
        m_tray->setRecent(m_recent->texts());
}

void DesktopSync::followRecent(RecentTimers& recent)
{
    // Only the address is kept, so the list must stay alive as long as this object uses it. This
    // call and makeTray() both hand over the texts, so either may come first.
    m_recent = &recent;
    connect(m_recent, &RecentTimers::changed, this, [this] {
        if (m_tray)
            m_tray->setRecent(m_recent->texts());
    });
    if (m_tray)
        m_tray->setRecent(m_recent->texts());
}

void DesktopSync::sync()
{
    bool counting = false;
    for (const Timer* t : m_timers.timers())
        counting = counting || t->countdown().state() == CountdownState::Counting;
    // A held countdown cannot expire: the machine may sleep meanwhile.
    m_inhibitor.setHeld(counting);
    // Set even without a tray, since the filter in follow() compares against it.
    m_shown = m_timers.soonest();
    if (!m_tray)
        return;
    if (const Timer* shown = m_shown) {
        // With several timers the tool tip says which one it shows.
        const TimerWindow* w = m_timers.size() > 1 ? m_windowOf(*shown) : nullptr;
        m_tray->update(shown->countdown().secondsLeft(), shown->countdown().length(), shown->countdown().title(),
                       w ? w->presenter.name() : QString());
    } else {
        // No timer is due, so -1 seconds takes the place of a time left, distinct from a countdown
        // at 0.
        m_tray->update(-1, 0, QString());
    }
}
