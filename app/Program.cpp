#include "app/Program.h"

#include "app/Application.h"
#include "common/AppPaths.h"
#include "settings/StateFile.h"

#include <cstdio>

Program::Program(IAudioLibrary& audio, Options options)
    : m_alarmHost(m_window, m_notifier), m_player(audio, m_alarmHost, channels), m_services(m_player, m_notifier),
      m_view(m_window),
      m_controller(m_view, m_services, options.clock ? *options.clock : m_systemClock, QuickTaskList, channels),
      m_taskHost(QuickTaskList, m_window, m_controller),
      m_desktop(m_controller, m_window, QuickTaskList, m_inhibitor, options.tray)
{
    QObject::connect(&m_notifier, &TNotifier::activated, &m_window, &TMainForm::raiseWindow);
    QObject::connect(&m_window, &TMainForm::closing, &m_window, [this] { FormDestroy(); });
    m_window.setOptionsRunner([this] { m_taskHost.btnOptionsClick(); });
    m_player.setAlarmClosedHandler([this] { m_controller.alarmAcknowledged(); });
    m_view.attach(m_controller);
    m_window.attach(m_controller);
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

void Program::create(const Options& options)
{
    m_window.FormCreate();
    if (options.startAudio)
        startAudio();
    m_controller.reset();
    m_taskHost.loadSettings();
    m_controller.CountdownIdle = true;
    m_controller.timerTimer(Sender::MainForm);
    m_desktop.sync();
}

void Program::startAudio()
{
    QObject::disconnect(m_audioWaiting);
    m_audioStarted = true;
    TMainForm::runHandler([this] { m_player.InitAudio(); });
}

void Program::startAudioWhenNeeded()
{
    if (m_audioStarted || m_audioWaiting)
        return;
    const auto soundMayBeDue = [this] {
        return m_controller.state() != CountdownState::Idle || m_controller.alarmShowing();
    };
    if (soundMayBeDue()) {
        startAudio();
        return;
    }
    m_audioWaiting = QObject::connect(&m_controller, &CountdownController::changed, &m_window, [this, soundMayBeDue] {
        if (!m_audioStarted && soundMayBeDue())
            startAudio();
    });
}

void Program::restoreState()
{
    QString problem;
    const std::optional<CountdownRecords> records = settings::loadState(&problem);
    if (!records)
        std::fprintf(stderr, "%s: %s\n", qPrintable(AppName.isEmpty() ? QStringLiteral("brevimo") : AppName),
                     qPrintable(problem));
    else
        TMainForm::runHandler([this, &records] { m_controller.restore(*records); });
    keepState();
}

void Program::keepState()
{
    if (m_keepingState)
        return;
    m_keepingState = true;
    QObject::connect(&m_controller, &CountdownController::recordsChanged, &m_window, [this] { saveState(); });
    saveState();
}

void Program::saveState()
{
    QString error;
    if (!settings::saveState(m_controller.records(), &error))
        std::fprintf(stderr, "%s: %s\n", qPrintable(AppName.isEmpty() ? QStringLiteral("brevimo") : AppName),
                     qPrintable(error));
}

void Program::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_window.tickTimer().stop();
    m_inhibitor.setHeld(false);
    m_player.StopSystemSound();
    m_player.StopSound();
}
