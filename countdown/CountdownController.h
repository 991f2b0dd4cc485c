#pragma once

#include "common/Channels.h"
#include "common/QuickTask.h"
#include "countdown/CountdownServices.h"
#include "countdown/CountdownView.h"

#include <array>

// The one countdown of the program: the once-a-second tick, the track bar, the quick timers, the
// quick tasks and the clear button. It counts ticks, one second each; missed ticks are not made up.
//
// Handlers run on the GUI thread and may be re-entered through nested event loops (the alarm dialog
// and other modal dialogs keep the tick running). The only guard against re-entering is that
// trackTimerChange refuses to run while the timer is disabled, which only it does.
class CountdownController
{
public:
    static constexpr int kTrackMax = 240;
    static constexpr int kSecondsPerPosition = 60;
    static constexpr quint32 kPowerOffFlags = 0x8 | 0x4; // power off, forcing other programs to close
    static constexpr std::array<int, 10> kPresetSeconds = {15, 30, 60, 300, 600, 900, 1800, 2700, 3600, 5400};

    CountdownController(ICountdownView& view, ICountdownServices& services, const TQuickTaskList& tasks,
                        TChannels& channels);

    // The window's creation: no countdown, nothing held, the track bar at 0. The window then loads
    // the settings and runs one tick with Sender::MainForm to show the clock.
    void reset();

    void timerTimer(Sender sender);
    void trackTimerChange(Sender sender);
    void trackTimerKeyDown();
    void trackTimerKeyUp();
    void trackTimerMouseDown();
    void trackTimerMouseUp();
    void grpQuickTimerClick(Sender sender);
    void lstQuickTaskClick(Sender sender);
    void btnTimerClearClick(Sender sender);

    // A running quick-task countdown follows its task when the task list changes under it.
    // The task at index was removed: its own countdown ends as the clear button ends it, without
    // taking the focus; a later task moves up by one.
    void taskRemoved(int index);
    // The list was reordered and the countdown's task now stands at newIndex (-1: not found).
    void taskMoved(int newIndex);

    // Seconds left; negative while no countdown runs, 0 when the next tick is the expiry.
    int remaining = -1;
    // No tick has counted since the countdown was set, cleared or ended with a single alarm; the
    // display is navy while true and red while false.
    bool CountdownIdle = true;
    bool TaskMode = false; // started from a quick task
    int TaskIndex = -1;    // the quick task last started; an index, not a reference
    bool SLIDESETTING = false; // a key or button is held on the track bar

private:
    const TQuickTaskInfo* task() const;
    void playOpeningSound();
    void playAlarm();
    void expire();
    // What the clear button does, but for the focus.
    void clearCountdown();
    void finish();

    ICountdownView& m_view;
    ICountdownServices& m_services;
    const TQuickTaskList& m_tasks;
    TChannels& m_channels;
};
