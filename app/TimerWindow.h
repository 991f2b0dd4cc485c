#pragma once

#include "app/AlarmHost.h"
#include "app/MainForm.h"
#include "app/MainFormPresenter.h"
#include "app/TaskbarProgress.h"
#include "app/TimerServices.h"
#include "desktop/Notifier.h"
#include "sound/SoundPlayer.h"

class IAudioLibrary;
class Settings;
class SoundStage;
class Timer;
class TimerList;

// What one open timer has on the screen and the loudspeaker: its window and the window's presenter,
// its alarm dialog and notification, its sounds. Made by Program when the timer opens, and gone when
// it closes; the timer's countdown is the TimerList's.
class TimerWindow
{
public:
    // Serves timer's countdown from now on; Program lets go of it (setServices(nullptr)) when the
    // timer closes, before either goes.
    TimerWindow(Timer& timer, const TimerList& timers, IAudioLibrary& audio, SoundStage& stage,
                const Settings& settings);

    TimerWindow(const TimerWindow&) = delete;
    TimerWindow& operator=(const TimerWindow&) = delete;

    Timer& timer;
    TMainForm window;
    TNotifier notifier;
    AlarmHost alarmHost;
    SoundPlayer player;
    TimerServices services;
    MainFormPresenter presenter;
    // Its countdown on its task-bar button (on Windows).
    TaskbarButton taskbarButton;
    TaskbarProgress taskbar;
    // The user has agreed to end its countdown with its window.
    bool closeConfirmed = false;
};
