#pragma once

#include "app/DesktopSync.h"
#include "app/OptionsDialogHost.h"
#include "app/TimerWindow.h"
#include "app/WindowTitles.h"
#include "common/AppPaths.h"
#include "countdown/Ticker.h"
#include "countdown/TimerList.h"
#include "desktop/IdleInhibitor.h"
#include "desktop/LauncherEntry.h"
#include "settings/Settings.h"
#include "sound/SoundStage.h"
#include "state/StateKeeper.h"
#include "system/SystemClock.h"

#include <map>
#include <memory>
#include <optional>

class IAudioLibrary;

// One running Brevimo: the settings, the one tick, the list of timers, and a window for each open
// timer, opened and closed in answer to the list; and what they share (the sound stage, the idle
// inhibitor, the tray, the options dialog, the state file). main() makes one; tests make one per case.
//
// The constructor opens timer 1 and its window, in the program's order: translation and caption,
// the settings, the clock on the display. Audio is started by startAudio(), or by
// startAudioWhenNeeded(), which main() calls once the window shows.
//
// The accessors without a timer (window(), countdown()...) are timer 1's as it was opened at the
// start: its window stays, closed, until the program ends.
class Program
{
public:
    struct Options
    {
        // Where the program lives: the settings file, the state file and the sounds are found there.
        AppPaths paths;
        // Whether the tray icon shows with the window; unset, the desktop is asked, which waits for
        // its answer (main() shows the tray once the window is painted instead).
        std::optional<bool> tray;
        bool startAudio = true;       // start audio in the constructor (tests); main() starts it later
        const Clock* clock = nullptr; // the machine's clocks unless a test gives its own
    };

    Program(IAudioLibrary& audio, Options options);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Opens audio output; reports what fails over the window.
    void startAudio();
    // Starts audio as soon as a sound may be due: now if a timer counts or shows an alarm, else when
    // one first does. The audio library, its codecs and the sound server's client are the larger part
    // of an idle window's memory, so a window that never counts never loads them; a countdown that
    // starts has at least a second before its alarm, so the alarm never waits for them.
    void startAudioWhenNeeded();
    // Takes up the timers that the state file holds (a start without a command). From then on every
    // change of state is written to it.
    void restoreState();
    // Writes every change of state to the state file from now on, without taking up what it holds (a
    // start with a command, whose countdown replaces what was there).
    void keepState();

    // Opens another timer and its window, shown and cascaded from the last one. name stands in its
    // title; empty, it is numbered: "Brevimo (2)". number, when free, is its number (a restart's).
    TimerWindow& newTimer(const QString& name = QString(), int number = 0);
    // The window of an open timer; null for one that is not open.
    TimerWindow* windowOf(const Timer& timer) const;

    TimerList& timers() { return m_timers; }
    Settings& settings() { return m_settings; }
    Ticker& ticker() { return m_ticker; }
    TimerWindow& firstTimer() { return *m_first; }
    TMainForm& window() { return m_first->window; }
    Countdown& countdown() { return m_first->timer.countdown(); }
    MainFormPresenter& presenter() { return m_first->presenter; }
    SoundPlayer& player() { return m_first->player; }
    AlarmHost& alarmHost() { return m_first->alarmHost; }
    TimerServices& services() { return m_first->services; }
    TNotifier& notifier() { return m_first->notifier; }
    OptionsDialogHost& options() { return m_options; }
    TIdleInhibitor& idleInhibitor() { return m_inhibitor; }
    TTrayIcon* trayIcon() const { return m_desktop->trayIcon(); }
    DesktopSync& desktop() { return *m_desktop; }
    // The progress in the task bar and dock; main() starts it once the window shows.
    LauncherEntry& launcherEntry() { return m_launcher; }
    StateKeeper& state() { return *m_state; }

private:
    // The window of a timer that has just opened.
    void openWindow(Timer& timer);
    // A window asks to close: false while it counts and the user is asked first.
    bool mayClose(TimerWindow& window);
    // A window has closed: its timer ends; with the last one, the program.
    void closed(TimerWindow& window);
    // The program ends: sounds stop, nothing is saved.
    void FormDestroy();
    // Starts audio if it is wanted and a timer counts or shows an alarm.
    void audioMayBeDue();

    IAudioLibrary& m_audio;
    SystemClock m_systemClock;
    const Clock& m_clock;
    Settings m_settings;
    WindowTitles m_titles; // before the ticker and the windows, which use it
    Ticker m_ticker;
    SoundStage m_stage;
    TIdleInhibitor m_inhibitor;
    TimerList m_timers;
    OptionsDialogHost m_options;
    std::map<const Timer*, std::unique_ptr<TimerWindow>> m_windows; // of the open timers
    // Timer 1 as opened at the start, and its window, which stay when it closes.
    TimerWindow* m_first = nullptr;
    std::unique_ptr<Timer> m_firstClosed;
    std::unique_ptr<TimerWindow> m_firstWindowClosed;
    std::unique_ptr<DesktopSync> m_desktop;
    LauncherEntry m_launcher{m_timers};
    std::unique_ptr<StateKeeper> m_state;
    bool m_destroyed = false;
    bool m_audioWanted = false; // startAudioWhenNeeded() was called
    bool m_audioStarted = false;
};
