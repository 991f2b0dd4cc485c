#include "countdown/CountdownController.h"

#include "common/AppError.h"
#include "common/DurationText.h"
#include "settings/SoundResolution.h"
#include "settings/SoundSettings.h"

CountdownController::CountdownController(ICountdownView& view, ICountdownServices& services,
                                         const TQuickTaskList& tasks, TChannels& channels)
    : m_view(view), m_services(services), m_tasks(tasks), m_channels(channels)
{
}

void CountdownController::reset()
{
    m_view.setTimerEnabled(false);
    remaining = -1;
    m_view.setTimerEnabled(true);
    SLIDESETTING = false;
    m_view.setTrackSelEnd(0);
    m_view.setTrackPosition(0);
    CountdownIdle = true;
}

const TQuickTaskInfo* CountdownController::task() const
{
    if (TaskIndex < 0 || TaskIndex >= m_tasks.size())
        return nullptr;
    return &m_tasks[TaskIndex];
}

void CountdownController::playOpeningSound()
{
    const TQuickTaskInfo* t = task();
    if (TaskMode && !t)
        return;
    // A task brings its own background sound; the start sound is always the default one.
    const bool background = TaskMode ? t->PlayBG : SoundPlayBG;
    if (background)
        m_channels.sound_back = m_services.PlaySoundFile(ResolveBackSound(TaskMode ? t->Back : SoundBack), true,
                                                         false, QString());
    else
        m_channels.sound_start = m_services.PlaySoundFile(ResolveStartSound(SoundStart), false, false, QString());
}

void CountdownController::playAlarm()
{
    if (TaskMode) {
        // Copied: the list may change while the alarm dialog is open.
        const TQuickTaskInfo* t = task();
        if (!t)
            return;
        const TQuickTaskInfo alarm = *t;
        m_channels.sound_alarm =
            m_services.PlaySoundFile(ResolveAlarmSound(alarm.Sound), alarm.Loop, alarm.Popup, alarm.Caption);
        return;
    }
    m_channels.sound_alarm = m_services.PlaySoundFile(ResolveAlarmSound(SoundAlarm), true, true, QString());
}

void CountdownController::timerTimer(Sender sender)
{
    if (remaining < 0) {
        m_view.setDisplayText(clockText(m_services.currentTime()));
        if (sender == Sender::Timer && m_view.windowVisible()) {
            m_view.setTrackSelEnd(0);
            trackTimerChange(Sender::MainForm);
        }
    } else if (remaining > 0) {
        if (CountdownIdle) {
            m_view.setDisplayColor(DisplayColor::Red);
            playOpeningSound();
        }
        remaining -= 1;
        m_view.setTrackSelEnd(remaining / kSecondsPerPosition);
        m_view.setDisplayText(durationText(remaining));
        CountdownIdle = false;
    } else {
        remaining = -1;
        if (m_view.shutdownChecked()) {
            // Nothing else happens in this tick: no sound, and the display keeps its colour.
            m_services.ShutdownSystem(kPowerOffFlags);
            return;
        }
        expire();
    }
    finish();
}

void CountdownController::expire()
{
    if (m_view.repeatChecked()) {
        CountdownIdle = false;
        if (TaskMode) {
            if (task()) {
                lstQuickTaskClick(Sender::QuickTask);
                playAlarm();
            }
        } else {
            grpQuickTimerClick(Sender::QuickTimer);
            playAlarm();
        }
        return;
    }

    CountdownIdle = true;
    if (TaskMode) {
        if (task()) {
            playAlarm();
            m_view.clearQuickTaskSelection();
            TaskIndex = -1;
            TaskMode = false;
        }
    } else {
        playAlarm();
        m_view.clearQuickTimerSelection();
        TaskMode = false;
    }
    m_view.makeDisplayFocusedControl();
}

void CountdownController::finish()
{
    m_view.setStatusText(m_services.GetPlayStatus(m_channels.sound_handle));
    m_view.setDisplayColor(CountdownIdle ? DisplayColor::Navy : DisplayColor::Red);
}

void CountdownController::trackTimerChange(Sender sender)
{
    if (SLIDESETTING)
        return;
    if (!m_view.timerEnabled())
        return;
    m_view.setTimerEnabled(false);
    if (sender == Sender::TrackTimer) {
        const int p = m_view.trackPosition();
        remaining = p == 0 ? -1 : kSecondsPerPosition * p;
        TaskMode = false;
        CountdownIdle = true;
    } else {
        m_view.setTrackPosition(remaining / kSecondsPerPosition);
    }
    m_view.setTrackSelStart(0);
    timerTimer(Sender::MainForm);
    m_view.setTimerEnabled(true);
}

void CountdownController::trackTimerKeyDown()
{
    SLIDESETTING = true;
}

void CountdownController::trackTimerKeyUp()
{
    m_view.clearQuickTimerSelection();
    SLIDESETTING = false;
}

void CountdownController::trackTimerMouseDown()
{
    SLIDESETTING = true;
}

void CountdownController::trackTimerMouseUp()
{
    m_view.clearQuickTimerSelection();
    SLIDESETTING = false;
    trackTimerChange(Sender::TrackTimer);
}

void CountdownController::grpQuickTimerClick(Sender sender)
{
    const int index = m_view.quickTimerIndex();
    if (sender != Sender::QuickTimer || index < 0 || index >= int(kPresetSeconds.size()))
        return;
    remaining = kPresetSeconds[index];
    TaskMode = false;
    CountdownIdle = true;
    trackTimerChange(Sender::MainForm);
}

void CountdownController::lstQuickTaskClick(Sender sender)
{
    const int index = m_view.quickTaskIndex();
    if (sender != Sender::QuickTask || index < 0)
        return;
    TaskIndex = index;
    if (TaskIndex >= m_tasks.size())
        throw rangeCheckError();
    remaining = m_tasks[TaskIndex].Time;
    TaskMode = true;
    CountdownIdle = true;
    trackTimerChange(Sender::MainForm);
}

void CountdownController::btnTimerClearClick(Sender sender)
{
    if (sender != Sender::TimerClear)
        return;
    clearCountdown();
    m_view.focusDisplay();
}

void CountdownController::clearCountdown()
{
    m_services.StopSound();
    TaskIndex = -1;
    remaining = -1;
    TaskMode = false;
    CountdownIdle = true;
    m_view.clearQuickTimerSelection();
    m_view.clearQuickTaskSelection();
    m_view.setTrackSelEnd(0);
    trackTimerChange(Sender::MainForm);
}

void CountdownController::taskRemoved(int index)
{
    if (!TaskMode || TaskIndex < 0)
        return;
    if (index < TaskIndex) {
        --TaskIndex;
        return;
    }
    if (index == TaskIndex)
        clearCountdown();
}

void CountdownController::taskMoved(int newIndex)
{
    if (TaskMode && TaskIndex >= 0)
        TaskIndex = newIndex;
}
