#pragma once

#include "app/AlarmHost.h"
#include "app/MainForm.h"
#include "app/MainFormView.h"
#include "app/SystemServices.h"
#include "common/Channels.h"
#include "common/QuickTask.h"
#include "countdown/CountdownController.h"
#include "desktop/Notifier.h"
#include "sound/SoundPlayer.h"

class IAudioLibrary;
class ICountdownClock;
class SoundStage;
class TickHub;

// One timer of the program: a window with its countdown, its own Repeat and Shutdown, its own
// sounds, alarm dialog and notification. The task list, the settings, the audio library and the tick
// are the program's, shared by every timer.
class Timer
{
public:
    // number names the timer to its users ("Brevimo (2)", the D-Bus object /Timer/2).
    Timer(int number, IAudioLibrary& audio, SoundStage& stage, TickHub& hub, const ICountdownClock& clock,
          const TQuickTaskList& tasks);

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int number() const { return m_number; }

    TChannels channels;
    TMainForm window;
    TNotifier notifier;
    AlarmHost alarmHost;
    SoundPlayer player;
    SystemServices services;
    MainFormView view;
    CountdownController controller;
    // The user has agreed to end its countdown with its window.
    bool closeConfirmed = false;
    // The name it was opened with (a title, a task's caption); empty for a numbered one.
    QString name;

private:
    int m_number;
};
