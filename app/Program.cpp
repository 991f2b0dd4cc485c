#include "app/Program.h"

#include "app/Application.h"
#include "app/Dialogs.h"
#include "common/AppPaths.h"
#include "common/Gettext.h"
#include "settings/StateFile.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// How far each new window stands from the last one, down and to the right.
constexpr int kCascade = 28;

} // namespace

Program::Program(IAudioLibrary& audio, Options options)
    : m_audio(audio), m_clock(options.clock ? *options.clock : m_systemClock),
      m_first(std::make_unique<Timer>(1, audio, m_stage, m_hub, m_clock, QuickTaskList)),
      m_taskHost(QuickTaskList, m_first->window, m_first->controller),
      m_desktop(m_open, QuickTaskList, m_inhibitor, options.tray ? *options.tray : TMainForm::trayAvailable()),
      channels(m_first->channels)
{
    m_open.push_back(m_first.get());
    QObject::connect(&m_desktop, &DesktopSync::newTimerRequested, &m_hub,
                     [this] { TMainForm::runHandler([this] { newTimer(); }); });
    m_placeSaver.setSingleShot(true);
    m_placeSaver.setInterval(500);
    QObject::connect(&m_placeSaver, &QTimer::timeout, &m_hub, [this] { saveState(); });
    wire(*m_first);
    try {
        create(options);
    } catch (const std::exception& error) {
        // The window is still created and shown; only the later steps of its creation are skipped.
        reportError(error);
    }
}

Program::~Program()
{
    FormDestroy();
}

void Program::wire(Timer& timer)
{
    timer.window.setOptionsRunner([this, &timer] { m_taskHost.openOptions(timer.window); });
    timer.window.setCloseGuard([this, &timer] { return mayClose(timer); });
    QObject::connect(&timer.window, &TMainForm::closing, &timer.window, [this, &timer] { closed(timer); });
    QObject::connect(&timer.window, &TMainForm::newTimerRequested, &timer.window,
                     [this] { TMainForm::runHandler([this] { newTimer(); }); });
    m_desktop.follow(timer.controller);
    QObject::connect(&timer.controller, &CountdownController::changed, &timer.window, [this] { audioMayBeDue(); });
    QObject::connect(&timer.window, &TMainForm::moved, &timer.window, [this] {
        if (m_keepingState && m_open.size() > 1)
            m_placeSaver.start();
    });
    if (m_keepingState)
        QObject::connect(&timer.controller, &CountdownController::recordsChanged, &timer.window,
                         [this] { saveState(); });
}

void Program::create(const Options& options)
{
    m_first->window.FormCreate();
    if (options.startAudio)
        startAudio();
    m_first->controller.reset();
    m_taskHost.loadSettings();
    m_first->controller.CountdownIdle = true;
    m_first->controller.timerTimer(Sender::MainForm);
    m_desktop.sync();
}

Timer& Program::newTimer(const QString& name, int number)
{
    if (number < 1 || timer(number)) {
        number = 1;
        while (timer(number))
            ++number;
    }
    const TMainForm* last = m_open.empty() ? nullptr : &m_open.back()->window;
    m_others.push_back(std::make_unique<Timer>(number, m_audio, m_stage, m_hub, m_clock, QuickTaskList));
    Timer& t = *m_others.back();
    t.name = name;
    wire(t);
    TMainForm::runHandler([this, &t, &name, number] {
        t.window.FormCreate();
        t.view.setName(name.isEmpty()
                           ? QStringLiteral("%1 (%2)").arg(QGuiApplication::applicationDisplayName()).arg(number)
                           : name);
        t.controller.reset();
        m_taskHost.addWindow(t.window, t.controller);
        t.controller.CountdownIdle = true;
        t.controller.timerTimer(Sender::MainForm);
    });
    if (last) {
        QPoint at = last->pos() + QPoint(kCascade, kCascade);
        // A cascade that would leave the screen starts again at its corner.
        if (const QScreen* screen = last->screen()) {
            const QRect area = screen->availableGeometry();
            if (!area.contains(QRect(at, t.window.frameGeometry().size())))
                at = area.topLeft();
        }
        t.window.move(at);
    }
    m_open.push_back(&t);
    t.window.show();
    m_desktop.sync();
    if (m_keepingState)
        saveState();
    timersChanged();
    return t;
}

Timer* Program::timer(int number) const
{
    for (Timer* t : m_open)
        if (t->number() == number)
            return t;
    return nullptr;
}

bool Program::mayClose(Timer& timer)
{
    // The last window ends the program, as it always has: its countdown waits in the state file.
    if (m_open.size() <= 1 || timer.closeConfirmed || timer.controller.state() == CountdownState::Idle)
        return true;
    QPointer<TMainForm> window(&timer.window);
    Dialogs::askQuestion(&timer.window,
                         {QString(), gnugettext::gettext("This timer's countdown is running. Close it anyway?")},
                         [&timer, window](bool yes) {
                             if (!yes || !window)
                                 return;
                             timer.closeConfirmed = true;
                             // Not from inside the close that asked.
                             QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
                         });
    return false;
}

void Program::closed(Timer& timer)
{
    const auto it = std::find(m_open.begin(), m_open.end(), &timer);
    if (it == m_open.end())
        return;
    if (m_open.size() == 1) {
        FormDestroy();
        return;
    }
    m_open.erase(it);
    m_taskHost.removeWindow(timer.window);
    // Its countdown, sounds and alarm end with it.
    TMainForm::runHandler([&timer] { timer.controller.clear(); });
    timer.player.StopSound();
    m_desktop.sync();
    if (m_keepingState)
        saveState();
    timersChanged();
    if (&timer == m_first.get())
        return; // the first stays, closed, for whoever holds it
    // It is deleted once its window has finished closing.
    QMetaObject::invokeMethod(
        &m_hub,
        [this, &timer] {
            std::erase_if(m_others, [&timer](const std::unique_ptr<Timer>& t) { return t.get() == &timer; });
        },
        Qt::QueuedConnection);
}

void Program::timersChanged()
{
    for (const auto& f : m_timersChanged)
        f();
}

void Program::startAudio()
{
    m_audioStarted = true;
    TMainForm::runHandler([this] { m_first->player.InitAudio(); });
}

void Program::startAudioWhenNeeded()
{
    m_audioWanted = true;
    audioMayBeDue();
}

void Program::audioMayBeDue()
{
    if (!m_audioWanted || m_audioStarted)
        return;
    for (const Timer* timer : m_open) {
        if (timer->controller.state() != CountdownState::Idle || timer->controller.alarmShowing()) {
            startAudio();
            return;
        }
    }
}

void Program::restoreState()
{
    QString problem;
    const std::optional<CountdownRecords> records = settings::loadState(&problem);
    if (!records)
        std::fprintf(stderr, "%s: %s\n", qPrintable(AppName.isEmpty() ? QStringLiteral("brevimo") : AppName),
                     qPrintable(problem));
    else
        TMainForm::runHandler([this, &records] {
            // Each window again, with its number, name and place, and its countdown.
            std::map<int, CountdownRecords> byTimer;
            for (const CountdownRecord& r : *records)
                byTimer[r.timer] << r;
            for (const auto& [number, own] : byTimer) {
                const CountdownRecord& r = own.constFirst();
                Timer& t = number == 1 ? *m_first : newTimer(r.window, number);
                if (number != 1 && r.placed)
                    t.window.move(r.x, r.y);
                TMainForm::runHandler([&t, &own] { t.controller.restore(own); });
            }
        });
    keepState();
}

void Program::keepState()
{
    if (m_keepingState)
        return;
    m_keepingState = true;
    for (Timer* t : m_open)
        QObject::connect(&t->controller, &CountdownController::recordsChanged, &t->window, [this] { saveState(); });
    saveState();
}

void Program::saveState()
{
    QString error;
    if (!settings::saveState(records(), &error))
        std::fprintf(stderr, "%s: %s\n", qPrintable(AppName.isEmpty() ? QStringLiteral("brevimo") : AppName),
                     qPrintable(error));
}

CountdownRecords Program::records() const
{
    CountdownRecords all;
    for (const Timer* t : m_open) {
        CountdownRecords own = t->controller.records();
        // An idle first window is what a start without a state shows: it needs no record.
        if (own.isEmpty() && t->number() != 1) {
            CountdownRecord idle;
            idle.state = CountdownRecord::State::Idle;
            own << idle;
        }
        for (CountdownRecord& r : own) {
            r.timer = t->number();
            r.window = t->name;
            // The first window's place is the desktop's, as it always was.
            if (t->number() != 1) {
                r.placed = true;
                r.x = t->window.x();
                r.y = t->window.y();
            }
        }
        all << own;
    }
    return all;
}

void Program::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_hub.stop();
    m_inhibitor.setHeld(false);
    for (Timer* t : m_open) {
        t->player.StopSystemSound();
        t->player.StopSound();
    }
    m_first->player.StopSystemSound();
    m_first->player.StopSound();
}
