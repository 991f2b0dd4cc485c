#include "app/Program.h"

#include "app/Application.h"
#include "app/Dialogs.h"
#include "common/Gettext.h"
#include "common/ProgramTitle.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <set>

namespace {

// How far each new window stands from the last one, down and to the right.
constexpr int kCascade = 28;

} // namespace

Program::Program(IAudioLibrary& audio, Options options)
    : m_audio(audio), m_clock(options.clock ? *options.clock : m_systemClock), m_settings(options.paths),
      m_ticker(m_clock), m_timers(m_ticker, m_clock, m_settings)
{
    // The titles of a tick's windows leave together, once every countdown has ticked.
    m_ticker.setAroundTicks([this] { m_titles.hold(); }, [this] { m_titles.release(); });
    QObject::connect(&m_timers, &TimerList::timerAdded, &m_timers, [this](Timer* timer) { openWindow(*timer); });
    m_first = m_windows.at(&m_timers.open()).get();
    m_options.setHome(&m_first->window);
    m_desktop = std::make_unique<DesktopSync>(
        m_timers, m_settings, m_inhibitor, [this](const Timer& t) { return windowOf(t); },
        options.tray ? *options.tray : TMainForm::trayAvailable());
    QObject::connect(m_desktop.get(), &DesktopSync::newTimerRequested, &m_timers,
                     [this] { TMainForm::runHandler([this] { newTimer(); }); });
    m_state =
        std::make_unique<StateKeeper>(m_settings.paths(), m_timers, [this](const Timer& t) -> std::optional<QPoint> {
            const TimerWindow* w = windowOf(t);
            return w ? std::optional<QPoint>(w->window.pos()) : std::nullopt;
        });
    // Every window's entry offers the recent timers, and the tray's menu.
    for (auto& [timer, w] : m_windows)
        w->presenter.setRecentTimers(&m_state->recent());
    m_desktop->followRecent(m_state->recent());
    try {
        if (options.startAudio)
            startAudio();
        m_settings.LoadINI();
        m_desktop->sync();
    } catch (const std::exception& error) {
        // The window is still created and shown; only the later steps of its creation are skipped.
        reportError(error);
    }
}

Program::~Program()
{
    FormDestroy();
    // The windows go before their timers.
    m_windows.clear();
    m_firstWindowClosed.reset();
}

void Program::openWindow(Timer& timer)
{
    const bool first = !m_first;
    const TMainForm* last = nullptr;
    for (const Timer* t : m_timers.timers())
        if (const TimerWindow* w = windowOf(*t))
            last = &w->window;
    auto& made = m_windows[&timer];
    made = std::make_unique<TimerWindow>(timer, m_timers, m_audio, m_stage, m_settings);
    TimerWindow& w = *made;
    w.presenter.setWindowTitles(&m_titles);
    w.window.setOptionsRunner([this, &w] { m_options.openOptions(w.window); });
    w.window.setCloseGuard([this, &w] { return mayClose(w); });
    QObject::connect(&w.window, &TMainForm::closing, &w.window, [this, &w] { closed(w); });
    QObject::connect(&w.window, &TMainForm::newTimerRequested, &w.window,
                     [this] { TMainForm::runHandler([this] { newTimer(); }); });
    QObject::connect(&w.window, &TMainForm::moved, &w.window, [this] {
        if (m_state)
            m_state->placesChanged();
    });
    for (auto changed : {&Countdown::stateChanged, &Countdown::alarmShowingChanged})
        QObject::connect(&timer.countdown(), changed, &w.window, [this] { audioMayBeDue(); });
    if (m_state)
        w.presenter.setRecentTimers(&m_state->recent());
    TMainForm::runHandler([&w, &timer, first] {
        w.window.FormCreate();
        // The first window is the program's; the others are named after their number or what they
        // were opened with.
        if (!first)
            w.presenter.setName(timer.name().isEmpty()
                                    ? QStringLiteral("%1 (%2)").arg(programTitle()).arg(timer.number())
                                    : timer.name());
        w.presenter.refresh();
    });
    if (first)
        return; // main() shows it, once everything is ready
    if (last) {
        QPoint at = last->pos() + QPoint(kCascade, kCascade);
        // A cascade that would leave the screen starts again at its corner.
        if (const QScreen* screen = last->screen()) {
            const QRect area = screen->availableGeometry();
            if (!area.contains(QRect(at, w.window.frameGeometry().size())))
                at = area.topLeft();
        }
        w.window.move(at);
    }
    w.window.show();
}

TimerWindow& Program::newTimer(const QString& name, int number)
{
    return *windowOf(m_timers.open(name, number));
}

TimerWindow* Program::windowOf(const Timer& timer) const
{
    const auto it = m_windows.find(&timer);
    return it == m_windows.end() ? nullptr : it->second.get();
}

bool Program::mayClose(TimerWindow& w)
{
    // The last window ends the program: its countdown waits in the state file.
    if (m_timers.size() <= 1 || w.closeConfirmed || w.timer.countdown().state() == CountdownState::Idle)
        return true;
    QPointer<TMainForm> window(&w.window);
    Dialogs::askQuestion(&w.window,
                         {QString(), gnugettext::gettext("This timer's countdown is running. Close it anyway?")},
                         [&w, window](bool yes) {
                             if (!yes || !window)
                                 return;
                             w.closeConfirmed = true;
                             // Not from inside the close that asked.
                             QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
                         });
    return false;
}

void Program::closed(TimerWindow& w)
{
    Timer& timer = w.timer;
    if (!m_timers.find(timer.number()) || m_timers.find(timer.number()) != &timer)
        return;
    if (m_timers.size() == 1) {
        FormDestroy();
        return;
    }
    m_options.windowClosing(w.window);
    // Its countdown, sounds and alarm end with it.
    TMainForm::runHandler([&timer] { timer.countdown().clear(); });
    w.player.StopSound();
    timer.countdown().setServices(nullptr);
    auto window = std::move(m_windows.at(&timer));
    m_windows.erase(&timer);
    std::unique_ptr<Timer> gone = m_timers.remove(timer);
    if (&w == m_first) {
        // Timer 1's window stays, closed, for whoever holds it.
        m_firstWindowClosed = std::move(window);
        m_firstClosed = std::move(gone);
        return;
    }
    // Deleted once its window has finished closing, the window before its timer.
    QMetaObject::invokeMethod(
        &m_timers,
        [window = std::shared_ptr<TimerWindow>(std::move(window)),
         gone = std::shared_ptr<Timer>(std::move(gone))]() mutable {
            window.reset();
            gone.reset();
        },
        Qt::QueuedConnection);
}

void Program::startAudio()
{
    // Set before the attempt, so audioMayBeDue() does not try again after a failure.
    m_audioStarted = true;
    TMainForm::runHandler([this] { m_first->player.InitAudio(); });
}

void Program::startAudioWhenNeeded()
{
    m_audioWanted = true;
    // A countdown may already be running and give no further change for a while, so the check is
    // made at once as well.
    audioMayBeDue();
}

void Program::audioMayBeDue()
{
    if (!m_audioWanted || m_audioStarted)
        return;
    for (const Timer* timer : m_timers.timers()) {
        if (timer->countdown().state() != CountdownState::Idle || timer->countdown().alarmShowing()) {
            startAudio();
            return;
        }
    }
}

void Program::restoreState()
{
    const state::SavedTimers saved = m_state->load();
    TMainForm::runHandler([this, &saved] {
        // Each window again, with its number, name and place, and its countdown; a number the file
        // names twice is taken up once.
        std::set<int> restored;
        for (const state::SavedTimer& s : saved) {
            if (!restored.insert(s.number).second)
                continue;
            Timer* open = m_timers.find(s.number);
            TimerWindow& w = open ? *windowOf(*open) : newTimer(s.name, s.number);
            if (!open && s.placed)
                w.window.move(s.x, s.y);
            TMainForm::runHandler([&w, &s] { w.timer.countdown().restore(s.countdown); });
        }
    });
    keepState();
}

void Program::keepState()
{
    m_state->keep();
}

void Program::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_ticker.stop();
    m_inhibitor.setHeld(false);
    for (auto& [timer, w] : m_windows) {
        w->player.StopSystemSound();
        w->player.StopSound();
    }
    m_first->player.StopSystemSound();
    m_first->player.StopSound();
}
