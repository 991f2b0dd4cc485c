#pragma once

#include "app/AlarmHost.h"
#include "app/DesktopSync.h"
#include "app/MainForm.h"
#include "app/MainFormView.h"
#include "app/SystemClock.h"
#include "app/SystemServices.h"
#include "app/TaskListHost.h"
#include "app/TickHub.h"
#include "app/Timer.h"
#include "common/Channels.h"
#include "common/QuickTask.h"
#include "countdown/CountdownController.h"
#include "desktop/IdleInhibitor.h"
#include "desktop/Notifier.h"
#include "sound/SoundPlayer.h"
#include "sound/SoundStage.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IAudioLibrary;

// One running Brevimo: its timers (the first window and any opened later) and the pieces they share,
// wired together. main() makes one; tests make one per case. The first window's creation steps run
// in the constructor, in the program's order: translation and caption, the countdown reset, the
// settings, one tick to show the clock. Audio is started by startAudio(), or by startAudioWhenNeeded(),
// which main() calls once the window shows.
//
// The accessors without a timer (window(), controller()...) are the first window's.
class Program
{
public:
    struct Options
    {
        // Whether the tray icon shows with the window; unset, the desktop is asked, which waits for
        // its answer (main() shows the tray once the window is painted instead).
        std::optional<bool> tray;
        bool startAudio = true;                 // start audio in the constructor (tests); main() starts it later
        const ICountdownClock* clock = nullptr; // the machine's clocks unless a test gives its own
    };

    explicit Program(IAudioLibrary& audio) : Program(audio, Options()) {}
    Program(IAudioLibrary& audio, Options options);
    ~Program();

    // Opens audio output; reports what fails over the window.
    void startAudio();
    // Starts audio as soon as a sound may be due: now if a timer counts or shows an alarm, else when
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

    // Opens and shows another timer window, cascaded from the last one. name stands in its title;
    // empty, it is numbered: "Brevimo (2)". number, when free, is its number (a restart's).
    Timer& newTimer(const QString& name = QString(), int number = 0);
    // The open timers, first window first.
    const std::vector<Timer*>& timers() const { return m_open; }
    // The open timer of that number, or null.
    Timer* timer(int number) const;
    // Runs whenever a timer opens or closes.
    void onTimersChanged(std::function<void()> f) { m_timersChanged.push_back(std::move(f)); }

    Timer& firstTimer() { return *m_first; }
    TMainForm& window() { return m_first->window; }
    CountdownController& controller() { return m_first->controller; }
    SoundPlayer& player() { return m_first->player; }
    TaskListHost& tasks() { return m_taskHost; }
    AlarmHost& alarmHost() { return m_first->alarmHost; }
    SystemServices& services() { return m_first->services; }
    MainFormView& view() { return m_first->view; }
    TNotifier& notifier() { return m_first->notifier; }
    TIdleInhibitor& idleInhibitor() { return m_inhibitor; }
    TTrayIcon* trayIcon() const { return m_desktop.trayIcon(); }
    DesktopSync& desktop() { return m_desktop; }
    TickHub& tick() { return m_hub; }

    // The quick tasks, in the order of the list box.
    TQuickTaskList QuickTaskList;

private:
    void create(const Options& options);
    // Connects a timer to what the program shares.
    void wire(Timer& timer);
    // A window asks to close: false while it counts and the user is asked first.
    bool mayClose(Timer& timer);
    // A window has closed: its timer ends; with the last one, the program.
    void closed(Timer& timer);
    // The window is closing or the program ends: sounds stop, nothing is saved.
    void FormDestroy();
    void saveState();
    // Every timer's records, as the state file holds them.
    CountdownRecords records() const;
    void timersChanged();
    // Starts audio if it is wanted and a timer counts or shows an alarm.
    void audioMayBeDue();

    IAudioLibrary& m_audio;
    SystemClock m_systemClock;
    const ICountdownClock& m_clock;
    TickHub m_hub;
    SoundStage m_stage;
    TIdleInhibitor m_inhibitor;
    std::vector<Timer*> m_open;
    std::unique_ptr<Timer> m_first;
    std::vector<std::unique_ptr<Timer>> m_others;
    TaskListHost m_taskHost;
    DesktopSync m_desktop;
    std::vector<std::function<void()>> m_timersChanged;
    QTimer m_placeSaver; // a window's new place is saved once it has stopped moving
    bool m_destroyed = false;
    bool m_keepingState = false;
    bool m_audioWanted = false; // startAudioWhenNeeded() was called
    bool m_audioStarted = false;

public:
    // The first window's channels.
    TChannels& channels;
};
