#include "countdown/CountdownController.h"

#include "common/AppError.h"
#include "common/DurationText.h"
#include "common/Gettext.h"
#include "settings/SoundResolution.h"
#include "settings/SoundSettings.h"

#include <QPointer>
#include <QScopeGuard>

CountdownController::CountdownController(ICountdownView& view, ICountdownServices& services,
                                         const TQuickTaskList& tasks, TChannels& channels, QObject* parent)
    : QObject(parent), m_view(view), m_services(services), m_tasks(tasks), m_channels(channels)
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

bool CountdownController::alarmOf(Alarm& alarm) const
{
    if (TaskMode) {
        const TQuickTaskInfo* t = task();
        if (!t)
            return false;
        alarm = {ResolveAlarmSound(t->Sound), t->Loop, t->Popup, t->Caption};
        return true;
    }
    alarm = {ResolveAlarmSound(SoundAlarm), true, true, m_commanded ? m_title : QString()};
    return true;
}

void CountdownController::playAlarm()
{
    Alarm alarm;
    if (!alarmOf(alarm))
        return;
    // A repeated countdown can expire again behind the dialog: the outer alarm is still showing then.
    const bool outer = m_alarmShowing;
    m_alarmShowing = outer || alarm.popup;
    emit changed();
    m_channels.sound_alarm = m_services.PlaySoundFile(alarm.file, alarm.loop, alarm.popup, alarm.caption);
    m_alarmShowing = outer;
}

void CountdownController::timerTimer(Sender sender)
{
    if (m_paused && remaining >= 0)
        return; // a held countdown neither counts nor expires
    if (remaining < 0) {
        m_view.setDisplayText(clockText(m_services.currentTime()));
        if (sender == Sender::Timer && m_view.windowVisible()) {
            m_view.setTrackSelEnd(0);
            trackTimerChange(Sender::MainForm);
        }
    } else if (remaining > 0) {
        if (CountdownIdle) {
            m_view.setDisplayColor(DisplayColor::Red);
            m_endTime = m_services.currentTime().addSecs(remaining);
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
            shutDown();
            emit changed();
            return;
        }
        expire();
    }
    finish();
    emit changed();
}

void CountdownController::shutDown()
{
    Alarm alarm;
    const bool hasAlarm = alarmOf(alarm);
    const quint64 starts = m_starts;
    QPointer<CountdownController> self(this);
    m_services.ShutdownSystem(kPowerOffFlags, [self, alarm, hasAlarm, starts](bool accepted) {
        // A refused power-off must not leave the user without the alarm they would otherwise have had.
        if (self && !accepted && hasAlarm)
            self->powerOffRefused(alarm, starts);
    });
}

void CountdownController::powerOffRefused(const Alarm& alarm, quint64 expiredStart)
{
    const bool outer = m_alarmShowing;
    m_alarmShowing = true;
    emit changed();
    m_channels.sound_alarm = m_services.PlaySoundFile(alarm.file, alarm.loop, true, alarm.caption,
                                                      gnugettext::gettext("The power-off was refused."));
    m_alarmShowing = outer;
    if (m_starts == expiredStart && remaining < 0) {
        // As after a single alarm, unless another countdown has begun meanwhile.
        CountdownIdle = true;
        if (TaskMode) {
            m_view.clearQuickTaskSelection();
            TaskIndex = -1;
        } else {
            m_view.clearQuickTimerSelection();
        }
        TaskMode = false;
        forgetCommand();
        finish();
    }
    emit changed();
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
        } else if (m_commanded) {
            start(m_length, m_title);
            playAlarm();
        } else {
            grpQuickTimerClick(Sender::QuickTimer);
            playAlarm();
        }
        return;
    }

    CountdownIdle = true;
    // A countdown started while the alarm dialog was open keeps its own state when the dialog closes.
    const quint64 starts = m_starts;
    if (TaskMode) {
        if (task()) {
            playAlarm();
            if (m_starts == starts) {
                m_view.clearQuickTaskSelection();
                TaskIndex = -1;
                TaskMode = false;
            }
        }
    } else {
        playAlarm();
        if (m_starts == starts) {
            m_view.clearQuickTimerSelection();
            TaskMode = false;
        }
    }
    if (m_starts == starts)
        forgetCommand();
    m_view.makeDisplayFocusedControl();
}

void CountdownController::finish()
{
    m_view.setStatusText(m_services.GetPlayStatus(m_channels.sound_handle));
    m_view.setDisplayColor(CountdownIdle ? DisplayColor::Navy : m_paused ? DisplayColor::Grey : DisplayColor::Red);
}

void CountdownController::trackTimerChange(Sender sender)
{
    if (SLIDESETTING)
        return;
    if (!m_view.timerEnabled())
        return;
    m_view.setTimerEnabled(false);
    // The clock must not stop for good when something below fails.
    const auto enable = qScopeGuard([this] { m_view.setTimerEnabled(true); });
    if (sender == Sender::TrackTimer) {
        const int p = m_view.trackPosition();
        if (p == 0) {
            letGo();
            remaining = -1;
            TaskMode = false;
            CountdownIdle = true;
            forgetCommand();
        } else {
            beginStart(kSecondsPerPosition * p, false);
        }
    } else {
        m_view.setTrackPosition(remaining / kSecondsPerPosition);
    }
    m_view.setTrackSelStart(0);
    timerTimer(Sender::MainForm);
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

void CountdownController::beginStart(int seconds, bool taskMode)
{
    letGo();
    remaining = seconds;
    TaskMode = taskMode;
    CountdownIdle = true;
    forgetCommand();
    m_length = seconds;
    ++m_starts;
}

void CountdownController::forgetCommand()
{
    m_commanded = false;
    m_title.clear();
    m_length = 0;
}

void CountdownController::letGo()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_services.PauseSound(false);
}

void CountdownController::grpQuickTimerClick(Sender sender)
{
    const int index = m_view.quickTimerIndex();
    if (sender != Sender::QuickTimer || index < 0 || index >= int(kPresetSeconds.size()))
        return;
    beginStart(kPresetSeconds[index], false);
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
    beginStart(m_tasks[TaskIndex].Time, true);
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
    m_paused = false; // StopSound lets go of a held sound
    m_services.StopSound();
    TaskIndex = -1;
    remaining = -1;
    TaskMode = false;
    CountdownIdle = true;
    forgetCommand();
    m_view.clearQuickTimerSelection();
    m_view.clearQuickTaskSelection();
    m_view.setTrackSelEnd(0);
    trackTimerChange(Sender::MainForm);
    emit changed();
}

bool CountdownController::start(int seconds, const QString& title)
{
    if (seconds < 1 || seconds > kMaxCommandSeconds)
        return false;
    const QString kept = title; // may be m_title itself, which the start clears
    m_view.clearQuickTimerSelection();
    beginStart(seconds, false);
    m_commanded = true;
    m_title = kept;
    trackTimerChange(Sender::MainForm);
    return true;
}

bool CountdownController::startQuickTimer(int index)
{
    if (index < 0 || index >= int(kPresetSeconds.size()))
        return false;
    m_view.selectQuickTimer(index);
    grpQuickTimerClick(Sender::QuickTimer);
    return true;
}

bool CountdownController::startQuickTask(int index)
{
    if (index < 0 || index >= m_tasks.size())
        return false;
    m_view.selectQuickTask(index);
    lstQuickTaskClick(Sender::QuickTask);
    return true;
}

bool CountdownController::pause()
{
    if (state() != CountdownState::Counting || CountdownIdle)
        return false;
    m_paused = true;
    m_services.PauseSound(true);
    m_view.setDisplayColor(DisplayColor::Grey);
    emit changed();
    return true;
}

bool CountdownController::resume()
{
    if (!m_paused)
        return false;
    m_paused = false;
    m_services.PauseSound(false);
    m_view.setDisplayColor(DisplayColor::Red);
    // The second shown goes on for one whole second from now.
    m_endTime = m_services.currentTime().addSecs(remaining + 1);
    if (m_view.timerEnabled())
        m_view.setTimerEnabled(true);
    emit changed();
    return true;
}

bool CountdownController::togglePause()
{
    return m_paused ? resume() : pause();
}

void CountdownController::clear()
{
    clearCountdown();
}

CountdownState CountdownController::state() const
{
    if (m_alarmShowing)
        return CountdownState::Alarm;
    if (remaining < 0)
        return CountdownState::Idle;
    return m_paused ? CountdownState::Paused : CountdownState::Counting;
}

int CountdownController::length() const
{
    return remaining >= 0 || m_alarmShowing ? m_length : 0;
}

QString CountdownController::title() const
{
    if (TaskMode) {
        const TQuickTaskInfo* t = task();
        return t ? t->Caption : QString();
    }
    return m_commanded ? m_title : QString();
}

QTime CountdownController::endTime() const
{
    return state() == CountdownState::Counting ? m_endTime : QTime();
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
