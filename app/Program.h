#pragma once

#include "app/AlarmHost.h"
#include "app/DesktopSync.h"
#include "app/MainForm.h"
#include "app/MainFormView.h"
#include "app/SystemClock.h"
#include "app/SystemServices.h"
#include "app/TaskListHost.h"
#include "common/Channels.h"
#include "common/QuickTask.h"
#include "countdown/CountdownController.h"
#include "desktop/IdleInhibitor.h"
#include "desktop/Notifier.h"
#include "sound/SoundPlayer.h"

class IAudioLibrary;

// One running Brevimo: the main window and the pieces around it, wired together. main() makes one;
// tests make one per case. The window's creation steps run in the constructor, in the program's
// order: translation and caption, the countdown reset, the settings, one tick to show the clock.
// Audio is started by startAudio(), or by startAudioWhenNeeded(), which main() calls once the window
// shows.
class Program
{
public:
    struct Options
    {
        bool tray = TMainForm::trayAvailable();
        bool startAudio = true;                 // start audio in the constructor (tests); main() starts it later
        const ICountdownClock* clock = nullptr; // the machine's clocks unless a test gives its own
    };

    explicit Program(IAudioLibrary& audio) : Program(audio, Options()) {}
    Program(IAudioLibrary& audio, Options options);
    ~Program();

    // Opens audio output; reports what fails over the window.
    void startAudio();
    // Starts audio as soon as a sound may be due: now if a countdown runs or an alarm shows, else when
    // one first does. The audio library, its codecs and the sound server's client are the larger part
    // of an idle window's memory, so a window that never counts never loads them; a countdown that
    // starts has at least a second before its alarm, so the alarm never waits for them.
    void startAudioWhenNeeded();
    // Takes up the countdown that the state file holds (a start without a command); a broken file is
    // reported on stderr and left alone. From then on every change of state is written to it.
    void restoreState();
    // Writes every change of state to the state file from now on, without reading it (a start with a
    // command, whose countdown replaces what was there).
    void keepState();

    TMainForm& window() { return m_window; }
    CountdownController& controller() { return m_controller; }
    SoundPlayer& player() { return m_player; }
    TaskListHost& tasks() { return m_taskHost; }
    AlarmHost& alarmHost() { return m_alarmHost; }
    SystemServices& services() { return m_services; }
    MainFormView& view() { return m_view; }
    TNotifier& notifier() { return m_notifier; }
    TIdleInhibitor& idleInhibitor() { return m_inhibitor; }
    TTrayIcon* trayIcon() const { return m_desktop.trayIcon(); }
    DesktopSync& desktop() { return m_desktop; }

    // The quick tasks, in the order of the list box.
    TQuickTaskList QuickTaskList;
    TChannels channels;

private:
    void create(const Options& options);
    // The window is closing or the program ends: sounds stop, nothing is saved.
    void FormDestroy();
    void saveState();

    SystemClock m_systemClock;
    TMainForm m_window;
    TNotifier m_notifier;
    TIdleInhibitor m_inhibitor;
    AlarmHost m_alarmHost;
    SoundPlayer m_player;
    SystemServices m_services;
    MainFormView m_view;
    CountdownController m_controller;
    TaskListHost m_taskHost;
    DesktopSync m_desktop;
    bool m_destroyed = false;
    bool m_keepingState = false;
    bool m_audioStarted = false;
    QMetaObject::Connection m_audioWaiting;
};
