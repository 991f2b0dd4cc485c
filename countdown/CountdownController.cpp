/*
 * Runs a single countdown by comparing a stored due moment with the clock at every tick, so late
 * or missed ticks cost no accuracy. A start goes through beginStart, which resets the shared
 * state; the caller then fills in its title, preset or wall-clock target, and trackTimerChange
 * re-arms the timer and runs the first tick at once. timerTimer shows the clock or the time left,
 * or hands over to expire or shutDown. A negative remaining means that no countdown is active,
 * while CountdownIdle decides the colour and the opening sound. Changes reach the view and the
 * listeners through announce.
 */
#include "countdown/CountdownController.h"

#include "common/AppError.h"
#include "common/DurationText.h"
#include "common/Gettext.h"
#include "common/WallClock.h"
#include "settings/SoundResolution.h"
#include "settings/SoundSettings.h"

#include <QLocale>
#include <QPointer>
#include <QScopeGuard>

#include <limits>

namespace {

// Accepted and Failed have no reason of their own to tell and fall through to the general
// sentence.
QString refusalNote(PowerOffResult result)
{
    switch (result) {
    case PowerOffResult::NotPermitted:
        return gnugettext::gettext("The power-off was refused: this user may not power off the machine.");
    case PowerOffResult::Inhibited:
        return gnugettext::gettext("The power-off was refused: another program is blocking it.");
    case PowerOffResult::NoService:
        return gnugettext::gettext("The power-off was refused: no power management service is running.");
    case PowerOffResult::NoAnswer:
        return gnugettext::gettext("The power-off was refused: the power management service did not answer.");
    case PowerOffResult::Accepted:
    case PowerOffResult::Failed:
        break;
    }
    return gnugettext::gettext("The power-off was refused.");
}

} // namespace

// The five references are kept, not copied, so their objects must outlive the controller. The task
// list is read live: when it is edited, TaskIndex has to follow through tasksChanged.
CountdownController::CountdownController(ICountdownView& view, ICountdownServices& services,
                                         const ICountdownClock& clock, const TQuickTaskList& tasks, TChannels& channels,
                                         QObject* parent)
    : QObject(parent), m_view(view), m_services(services), m_clock(clock), m_tasks(tasks), m_channels(channels)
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
    showChoices();
}

// Looks the task up anew on each call, because the list can shrink under a running countdown. Null
// means that TaskIndex no longer names an entry.
const TQuickTaskInfo* CountdownController::task() const
{
    if (TaskIndex < 0 || TaskIndex >= m_tasks.size())
        return nullptr;
    return &m_tasks[TaskIndex];
}

// Starts one sound, not both: the looping background sound when it is switched on, otherwise the
// start sound once. A task that is gone plays nothing.
void CountdownController::playOpeningSound()
{
    const TQuickTaskInfo* t = task();
    if (TaskMode && !t)
        return;
    // A task brings its own background sound; the start sound is always the default one.
    const bool background = TaskMode ? t->PlayBG : SoundPlayBG;
    if (background)
        m_channels.sound_back =
            m_services.PlaySoundFile(ResolveBackSound(TaskMode ? t->Back : SoundBack), true, false, QString());
    else
        m_channels.sound_start = m_services.PlaySoundFile(ResolveStartSound(SoundStart), false, false, QString());
}

// Fills in a self-contained copy, so the alarm can still be played after TaskIndex and m_title
// have been reset or overwritten by a restart. False means that the task is gone; the other kinds
// always yield an alarm.
bool CountdownController::alarmOf(Alarm& alarm) const
{
    if (TaskMode) {
        const TQuickTaskInfo* t = task();
        if (!t)
            return false;
        alarm = {ResolveAlarmSound(t->Sound), t->Loop, t->Popup, t->Caption};
        return true;
    }
    alarm = {ResolveAlarmSound(SoundAlarm), true, true, m_kind == Kind::Command ? m_title : QString()};
    return true;
}

// A second alarm while one is showing still plays its sound, but the recorded caption and due
// moment stay those of the first. An alarm without a popup leaves m_alarmShowing alone, as there
// is no dialog to acknowledge.
void CountdownController::playAlarm(const Alarm& alarm, const QString& note, qint64 lateMs)
{
    // Shown before the dialog opens: whoever looks while it opens sees the alarm.
    if (alarm.popup && !m_alarmShowing) {
        m_alarmShowing = true;
        m_alarmCaption = alarm.caption;
        m_alarmDue = m_clock.wallNow().addMSecs(-qMax<qint64>(0, lateMs));
        announce();
    }
    QString lines = note;
    if (lateMs > kLateMs) {
        const QDateTime due = m_clock.wallNow().addMSecs(-lateMs);
        // The date is added when the due moment fell on another day: due at 23:59:50 and sounded
        // at 00:00:10, a bare time would mislead.
        const QString when = due.date() == m_clock.wallNow().date()
                                 ? QLocale().toString(due.time(), QLocale::ShortFormat)
                                 : QLocale().toString(due, QLocale::ShortFormat);
        const QString dueAt = gnugettext::format(gnugettext::gettext("Due at %s"), {when});
        lines = lines.isEmpty() ? dueAt : dueAt + QLatin1Char('\n') + lines;
    }
    m_channels.sound_alarm =
        m_services.PlaySoundFile(alarm.file, alarm.loop, alarm.popup, alarm.caption, lines, qMax<qint64>(0, lateMs));
}

// Goes negative once the moment has passed, which is how timerTimer learns how late an expiry is.
// A held countdown returns its frozen value, since m_dueMs goes stale during a pause.
qint64 CountdownController::msLeft() const
{
    if (!countdownActive())
        return 0;
    if (m_paused)
        return m_heldMs;
    return m_dueMs - m_clock.steadyMs();
}

bool CountdownController::showLeft()
{
    // The wall-clock target is translated to the steady clock again here, so a clock change made
    // since the last tick moves m_dueMs and the rest can work with one clock.
    if (m_wallDue.isValid())
        m_dueMs = m_clock.steadyMs() + m_clock.wallNow().msecsTo(m_wallDue);
    const qint64 left = m_dueMs - m_clock.steadyMs();
    if (left <= kSlackMs)
        return false;
    // Rounds down to the second that begins now. With 15000 ms left this gives 14996 / 1000 = 14,
    // so a 15-second countdown first shows 14. With 14002 left, a tick 2 ms early, it gives 13, as
    // if it had come on the turn.
    remaining = int((left - 1 - kSlackMs) / 1000);
    m_view.setTrackSelEnd(remaining / kSecondsPerPosition);
    m_view.setDisplayText(durationText(remaining));
    aimTick(left, false);
    return true;
}

void CountdownController::aimTick(qint64 left, bool always)
{
    // The next turn of the second shown, from now.
    const qint64 next = left - 1000 * ((left - 1 - kSlackMs) / 1000);
    if (always || qAbs(next - 1000) > kAimMs)
        m_view.setTickDelay(int(qBound<qint64>(1, next, 1000 + kSlackMs)));
}

// One tick, called by the timer and also directly by trackTimerChange for an immediate refresh.
// The sender tells the two apart.
void CountdownController::timerTimer(Sender sender)
{
    if (m_paused && remaining >= 0)
        return; // a held countdown neither counts nor expires
    // Re-aimed before msLeft is read, so that a clock set forward past the target expires the
    // countdown in this very tick.
    if (remaining >= 0 && m_wallDue.isValid())
        m_dueMs = m_clock.steadyMs() + m_clock.wallNow().msecsTo(m_wallDue);
    if (remaining < 0) {
        m_view.setDisplayText(clockText(m_clock.wallNow().time()));
        // trackTimerChange calls back into this method with Sender::MainForm, and the test for
        // Sender::Timer is what ends that recursion after one round.
        if (sender == Sender::Timer && m_view.windowVisible()) {
            m_view.setTrackSelEnd(0);
            trackTimerChange(Sender::MainForm);
        }
    } else if (msLeft() > kSlackMs) {
        // Still true from beginStart, so this block runs in the first tick of a start and not in
        // the later ones.
        if (CountdownIdle) {
            m_view.setDisplayColor(DisplayColor::Red);
            playOpeningSound();
        }
        if (!showLeft()) {
            // The opening sound took so long that the countdown is due: the next tick expires it.
            m_view.setTickDelay(1);
        }
        CountdownIdle = false;
    } else {
        // Must be read before remaining becomes -1, because msLeft returns 0 without an active
        // countdown and the lateness would be lost.
        const qint64 late = -msLeft();
        remaining = -1;
        // Shutdown takes precedence over repeat. shutDown has to come before endCountdown, as it
        // still needs the kind and title to build the alarm for a refusal.
        if (m_options.shutdown) {
            // Nothing else happens in this tick: no sound, and the display keeps its colour.
            shutDown();
            endCountdown();
            announce();
            return;
        }
        expire(late);
    }
    finish();
    announce();
}

void CountdownController::shutDown()
{
    Alarm alarm;
    const bool hasAlarm = alarmOf(alarm);
    // endCountdown leaves the counter alone, so a refusal arriving after this expiry still
    // matches. A later start or clear raises it and the answer is dropped.
    const quint64 generation = m_generation;
    // The answer may come after the controller has been destroyed; the guarded pointer is then
    // null and the callback does nothing.
    QPointer<CountdownController> self(this);
    m_services.ShutdownSystem(kPowerOffFlags, [self, alarm, hasAlarm, generation](PowerOffResult result) {
        // A refused power-off must not leave the user without the alarm they would otherwise have had,
        // unless the countdown was cleared or another one began meanwhile.
        if (self && result != PowerOffResult::Accepted && self->m_generation == generation)
            self->powerOffRefused(result, hasAlarm ? &alarm : nullptr);
    });
}

// alarm is null when the task was already gone at expiry. The state is then reset without a sound
// or a dialog.
void CountdownController::powerOffRefused(PowerOffResult result, const Alarm* alarm)
{
    // As after a single alarm.
    CountdownIdle = true;
    TaskMode = false;
    TaskIndex = -1;
    if (alarm) {
        Alarm shown = *alarm;
        shown.popup = true; // the reason must be read
        playAlarm(shown, refusalNote(result));
    }
    finish();
    announce();
}

// The alarm is taken first because both ways out overwrite what it is built from: a restart resets
// the title, and a plain end clears TaskIndex.
void CountdownController::expire(qint64 lateMs)
{
    Alarm alarm;
    const bool hasAlarm = alarmOf(alarm);
    if (m_kind == Kind::Task && !hasAlarm) {
        // The task went away under the countdown: no alarm, nothing restarted, and its selection stays.
        CountdownIdle = !m_options.repeat;
        endCountdown();
        if (CountdownIdle)
            m_view.makeDisplayFocusedControl();
        return;
    }
    // A task without a length counts nothing that could be repeated.
    const bool restartable = m_kind != Kind::Task || task()->Time > 0;
    if (m_options.repeat && restartable) {
        CountdownIdle = false;
        const CountdownOptions options = m_options;
        switch (m_kind) {
        case Kind::Task:
            startTask(TaskIndex, options);
            break;
        case Kind::Command:
            // A countdown to a time of day aims at the next occurrence of that time instead of
            // repeating its first length: started at 17:00 for 18:00, it restarts at 18:00 for the
            // next day's 18:00, not for 19:00.
            if (m_untilTime.isValid())
                startUntil(m_untilTime, m_title, options);
            else
                startCommand(m_length, m_title, options);
            break;
        case Kind::Preset:
            startPreset(m_preset, options);
            break;
        case Kind::Track:
        case Kind::None:
            // Nothing to restart: the clock stays red until the next start or clear.
            endCountdown();
            break;
        }
        // Played after the restart, so that what playAlarm announces is the new countdown together
        // with its alarm.
        playAlarm(alarm, QString(), lateMs);
        return;
    }

    CountdownIdle = true;
    TaskIndex = -1;
    TaskMode = false;
    endCountdown();
    playAlarm(alarm, QString(), lateMs);
    m_view.makeDisplayFocusedControl();
}

void CountdownController::finish()
{
    m_view.setStatusText(m_services.GetPlayStatus(m_channels.sound_handle));
    // Idle wins over paused. Red without an active countdown is possible too, after an expiry that
    // left CountdownIdle false.
    m_view.setDisplayColor(CountdownIdle ? DisplayColor::Navy : m_paused ? DisplayColor::Grey : DisplayColor::Red);
}

// Brings the track bar and the countdown into line. From the track bar the thumb position sets the
// countdown; from elsewhere the countdown sets the thumb. Either way a tick follows at once.
void CountdownController::trackTimerChange(Sender sender)
{
    if (SLIDESETTING)
        return;
    // The timer is off while this method is at work, so a call nested inside it ends here instead
    // of starting a second round.
    if (!m_view.timerEnabled())
        return;
    m_view.setTimerEnabled(false);
    // The clock must not stop for good when something below fails.
    const auto enable = qScopeGuard([this] {
        // Runs after the tick below has finished, so the state tested is the one that tick left
        // behind, which may already be an expired countdown.
        m_view.setTimerEnabled(true);
        // The period starts now, a little after the countdown did: aim it at the second's turn.
        if (state() == CountdownState::Counting)
            aimTick(msLeft(), true);
    });
    if (sender == Sender::TrackTimer) {
        // Each position is a minute: 3 starts 180 seconds. Position 0 ends the countdown, and
        // raises m_generation by hand because beginStart is not called.
        const int p = m_view.trackPosition();
        if (p == 0) {
            letGo();
            remaining = -1;
            TaskMode = false;
            CountdownIdle = true;
            endCountdown();
            ++m_generation;
        } else {
            beginStart(kSecondsPerPosition * p, Kind::Track, m_userOptions);
        }
    } else {
        // Whole minutes, rounded down: 90 seconds put the thumb at 1. Without a countdown, -1 / 60
        // gives 0.
        m_view.setTrackPosition(remaining / kSecondsPerPosition);
    }
    m_view.setTrackSelStart(0);
    timerTimer(Sender::MainForm);
}

// While the flag is set trackTimerChange returns at once, so the thumb is not moved under the
// user's hand. Ticks go on counting.
void CountdownController::trackTimerKeyDown()
{
    SLIDESETTING = true;
}

void CountdownController::trackTimerKeyUp()
{
    // The quick timer is no longer what runs once the thumb moves.
    m_preset = -1;
    m_view.selectQuickTimer(-1);
    SLIDESETTING = false;
}

void CountdownController::trackTimerMouseDown()
{
    SLIDESETTING = true;
}

void CountdownController::trackTimerMouseUp()
{
    m_preset = -1;
    m_view.selectQuickTimer(-1);
    // Cleared before the call below, which would otherwise return without taking the new position.
    SLIDESETTING = false;
    trackTimerChange(Sender::TrackTimer);
}

// Only prepares the state; nothing is shown or played until the caller runs trackTimerChange. The
// preset, the title and the wall-clock target are wiped here, so callers must set theirs
// afterwards.
void CountdownController::beginStart(int seconds, Kind kind, CountdownOptions options)
{
    letGo();
    remaining = seconds;
    TaskMode = kind == Kind::Task;
    CountdownIdle = true;
    m_kind = kind;
    m_preset = -1;
    m_title.clear();
    m_length = seconds;
    m_options = options;
    // Widened before multiplying: restore can pass very long lengths, and 3,000,000 seconds in
    // milliseconds no longer fit a 32-bit int.
    m_dueMs = m_clock.steadyMs() + qint64(seconds) * 1000;
    m_wallDue = QDateTime();
    m_untilTime = QTime();
    m_heldMs = 0;
    ++m_generation;
}

// Leaves remaining, TaskMode, TaskIndex and CountdownIdle to the caller, because the ways a
// countdown ends differ in them.
void CountdownController::endCountdown()
{
    m_kind = Kind::None;
    m_preset = -1;
    m_title.clear();
    m_length = 0;
    m_options = CountdownOptions();
}

void CountdownController::letGo()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_services.PauseSound(false);
}

void CountdownController::startPreset(int index, CountdownOptions options)
{
    beginStart(kPresetSeconds[index], Kind::Preset, options);
    m_preset = index;
    trackTimerChange(Sender::MainForm);
}

// index must not be negative, which callers see to. One that is too large throws before
// beginStart, so a running countdown keeps its timing and options.
void CountdownController::startTask(int index, CountdownOptions options)
{
    TaskIndex = index;
    if (TaskIndex >= m_tasks.size())
        throw rangeCheckError();
    // A length of 0 or less counts nothing: its alarm sounds at once.
    beginStart(qMax(0, m_tasks[TaskIndex].Time), Kind::Task, options);
    trackTimerChange(Sender::MainForm);
}

void CountdownController::startCommand(int seconds, const QString& title, CountdownOptions options)
{
    const QString kept = title; // may be m_title itself, which the start clears
    beginStart(seconds, Kind::Command, options);
    m_title = kept;
    trackTimerChange(Sender::MainForm);
}

void CountdownController::grpQuickTimerClick(Sender sender)
{
    const int index = m_view.quickTimerIndex();
    if (sender != Sender::QuickTimer || index < 0 || index >= int(kPresetSeconds.size()))
        return;
    startPreset(index, m_userOptions);
    announce();
}

void CountdownController::lstQuickTaskClick(Sender sender)
{
    const int index = m_view.quickTaskIndex();
    if (sender != Sender::QuickTask || index < 0)
        return;
    // Announces even when startTask throws, so that the window's selection is set back to what
    // really runs.
    const auto shown = qScopeGuard([this] { announce(); });
    startTask(index, m_userOptions);
}

void CountdownController::btnTimerClearClick(Sender sender)
{
    if (sender != Sender::TimerClear)
        return;
    clearCountdown();
    m_view.focusDisplay();
}

// The running countdown has its own copy of the options, so both are changed. Without one, just
// the user's choice is, and it applies from the next start.
void CountdownController::chkAlarmRepeatClick(bool checked)
{
    m_userOptions.repeat = checked;
    if (countdownActive())
        m_options.repeat = checked;
    announce();
}

void CountdownController::chkAlarmShutdownClick(bool checked)
{
    m_userOptions.shutdown = checked;
    if (countdownActive())
        m_options.shutdown = checked;
    announce();
}

void CountdownController::clearCountdown()
{
    m_paused = false; // StopSound lets go of a held sound
    m_services.StopSound();
    // Reset before the dialog is closed, so that an alarmAcknowledged call raised by the closing
    // finds nothing to do.
    m_alarmShowing = false;
    m_services.closeAlarm();
    TaskIndex = -1;
    remaining = -1;
    TaskMode = false;
    CountdownIdle = true;
    endCountdown();
    // Disowns a power-off request that is still waiting for its answer: a refusal arriving later
    // raises no alarm.
    ++m_generation;
    m_view.setTrackSelEnd(0);
    trackTimerChange(Sender::MainForm);
    // Needed in its own right, as trackTimerChange returns early while the track bar is held.
    announce();
}

bool CountdownController::start(int seconds, const QString& title, CountdownOptions extra)
{
    if (seconds < 1 || seconds > kMaxCommandSeconds)
        return false;
    startCommand(seconds, title, m_userOptions | extra);
    announce();
    return true;
}

bool CountdownController::startUntil(const QTime& time, const QString& title, CountdownOptions extra)
{
    if (!time.isValid())
        return false;
    const QDateTime now = m_clock.wallNow();
    const QDateTime target = nextLocalTime(time, now);
    const qint64 ms = now.msecsTo(target);
    // Rounded up for the length shown: 90500 ms become 91 seconds. The expiry does not depend on
    // it, because m_dueMs is set from the exact milliseconds below.
    const int seconds = int(qBound(qint64(1), (ms + 999) / 1000, qint64(kMaxCommandSeconds)));
    const QString kept = title;
    beginStart(seconds, Kind::Command, m_userOptions | extra);
    m_title = kept;
    // These three replace what beginStart has just set, and must be in place before
    // trackTimerChange runs the first tick.
    m_untilTime = time;
    m_wallDue = target;
    m_dueMs = m_clock.steadyMs() + ms;
    trackTimerChange(Sender::MainForm);
    announce();
    return true;
}

bool CountdownController::startQuickTimer(int index, CountdownOptions extra)
{
    if (index < 0 || index >= int(kPresetSeconds.size()))
        return false;
    startPreset(index, m_userOptions | extra);
    announce();
    return true;
}

bool CountdownController::startQuickTask(int index, CountdownOptions extra)
{
    if (index < 0 || index >= m_tasks.size())
        return false;
    const auto shown = qScopeGuard([this] { announce(); });
    startTask(index, m_userOptions | extra);
    return true;
}

Refusal CountdownController::pause()
{
    // A countdown whose first tick has not yet run is refused as well; CountdownIdle is still true
    // then.
    if (state() != CountdownState::Counting || CountdownIdle)
        return Refusal::NothingCounting;
    // Taken before m_paused is set, since msLeft returns m_heldMs itself once paused.
    m_heldMs = msLeft();
    m_paused = true;
    m_services.PauseSound(true);
    m_view.setDisplayColor(DisplayColor::Grey);
    announce();
    return Refusal::None;
}

Refusal CountdownController::resume()
{
    if (!m_paused)
        return Refusal::NothingPaused;
    m_paused = false;
    m_services.PauseSound(false);
    m_view.setDisplayColor(DisplayColor::Red);
    // The second shown goes on for one whole second from now; a time of day is a length from here on.
    m_dueMs = m_clock.steadyMs() + (qint64(remaining) + 1) * 1000;
    m_wallDue = QDateTime();
    m_untilTime = QTime();
    // Enabling it again starts a fresh period, in step with the new due moment.
    if (m_view.timerEnabled())
        m_view.setTimerEnabled(true);
    announce();
    return Refusal::None;
}

Refusal CountdownController::togglePause()
{
    return m_paused ? resume() : pause();
}

void CountdownController::clear()
{
    clearCountdown();
}

void CountdownController::alarmAcknowledged()
{
    if (!m_alarmShowing)
        return;
    m_alarmShowing = false;
    finish();
    announce();
}

// With moved = {1, -1, 0}, a countdown of task 0 follows it to index 1, one of task 2 goes to
// index 0, and one of task 1 is cleared.
void CountdownController::tasksChanged(const QList<int>& moved)
{
    if (!TaskMode || TaskIndex < 0)
        return;
    if (TaskIndex >= moved.size()) {
        TaskIndex = -1;
    } else if (moved[TaskIndex] >= 0) {
        TaskIndex = moved[TaskIndex];
    } else if (countdownActive()) {
        clearCountdown();
        return;
    } else {
        TaskIndex = -1;
    }
    announce();
}

CountdownState CountdownController::state() const
{
    // 0 still counts as active: it is the last second shown before the expiry.
    if (remaining < 0)
        return CountdownState::Idle;
    return m_paused ? CountdownState::Paused : CountdownState::Counting;
}

int CountdownController::length() const
{
    return countdownActive() ? m_length : 0;
}

QString CountdownController::title() const
{
    if (!countdownActive())
        return QString();
    if (TaskMode) {
        // Read from the list at each call, so a caption edited during the countdown shows up at
        // once.
        const TQuickTaskInfo* t = task();
        return t ? t->Caption : QString();
    }
    return m_kind == Kind::Command ? m_title : QString();
}

CountdownOptions CountdownController::options() const
{
    return countdownActive() ? m_options : m_userOptions;
}

QDateTime CountdownController::endTime() const
{
    if (state() != CountdownState::Counting)
        return QDateTime();
    if (m_wallDue.isValid())
        return m_wallDue.toLocalTime();
    // By the wall clock as it is now: a change of that clock moves the end with it.
    return m_clock.wallNow().addMSecs(msLeft());
}

void CountdownController::showChoices()
{
    m_view.selectQuickTimer(runningPreset());
    m_view.selectQuickTask(runningTask());
    const CountdownOptions shown = options();
    m_view.setRepeatChecked(shown.repeat);
    m_view.setShutdownChecked(shown.shutdown);
}

// changed() goes out on every call. recordsChanged() needs a different key, which leaves out the
// seconds so that a plain tick does not trigger it.
void CountdownController::announce()
{
    showChoices();
    emit changed();
    const QList<qint64> key = {qint64(m_generation), m_paused,           m_alarmShowing, countdownActive(),
                               m_options.repeat,     m_options.shutdown, TaskIndex,      qint64(m_kind)};
    if (key != m_recordKey) {
        m_recordKey = key;
        emit recordsChanged();
    }
}

CountdownRecords CountdownController::records() const
{
    CountdownRecord record;
    if (countdownActive()) {
        switch (m_kind) {
        case Kind::Task:
            record.kind = CountdownRecord::Kind::Task;
            break;
        case Kind::Preset:
            record.kind = CountdownRecord::Kind::Preset;
            break;
        case Kind::Track:
            record.kind = CountdownRecord::Kind::Track;
            break;
        case Kind::Command:
        case Kind::None:
            record.kind = CountdownRecord::Kind::Command;
            break;
        }
        record.state = m_paused ? CountdownRecord::State::Paused : CountdownRecord::State::Counting;
        record.length = m_length;
        record.title = title();
        record.preset = m_kind == Kind::Preset ? m_preset : -1;
        record.repeat = m_options.repeat;
        record.shutdown = m_options.shutdown;
        record.wallClock = m_wallDue.isValid();
        // The steady clock's starting point means nothing to a later run, so the due moment is
        // stored as wall time. A held countdown has no due moment and stores what is left instead.
        const QDateTime due = m_wallDue.isValid() ? m_wallDue : m_clock.wallNow().addMSecs(msLeft());
        record.dueUtcMs = m_paused ? 0 : due.toMSecsSinceEpoch();
        record.heldMs = m_paused ? m_heldMs : 0;
    } else if (m_alarmShowing) {
        record.state = CountdownRecord::State::Ended;
    } else {
        return {};
    }
    // An alarm shares the record of a countdown running beside it; without one, the record is
    // marked Ended and carries the alarm alone.
    if (m_alarmShowing) {
        record.alarm = true;
        record.alarmCaption = m_alarmCaption;
        record.alarmDueUtcMs = m_alarmDue.toMSecsSinceEpoch();
    }
    return {record};
}

void CountdownController::restore(const CountdownRecords& records)
{
    if (records.isEmpty())
        return;
    const CountdownRecord& r = records.constFirst();
    if (r.state == CountdownRecord::State::Idle)
        return; // a window without a countdown
    const QDateTime now = m_clock.wallNow();
    const auto tooLate = [this, &now](qint64 dueUtcMs, const QString& title) {
        const QDateTime due = QDateTime::fromMSecsSinceEpoch(dueUtcMs).toLocalTime();
        const QString when = QLocale().toString(due, QLocale::ShortFormat);
        const QString text =
            title.isEmpty()
                ? gnugettext::format(gnugettext::gettext("A countdown ended at %s while Brevimo was not running."),
                                     {when})
                : gnugettext::format(gnugettext::gettext("\"%s\" ended at %s while Brevimo was not running."),
                                     {title, when});
        m_services.notify(text);
        Q_UNUSED(now);
    };

    // An alarm that was showing when the program ended shows again.
    if (r.alarm) {
        const qint64 late = r.alarmDueUtcMs > 0 ? now.toMSecsSinceEpoch() - r.alarmDueUtcMs : 0;
        if (late > kRestoreAlarmMs) {
            tooLate(r.alarmDueUtcMs, r.alarmCaption);
        } else {
            // The record holds no sound for a showing alarm, so it returns with the default one,
            // looping, even if a task had raised it.
            Alarm alarm{ResolveAlarmSound(SoundAlarm), true, true, r.alarmCaption};
            playAlarm(alarm, QString(), qMax<qint64>(0, late));
        }
    }
    if (r.state == CountdownRecord::State::Ended)
        return;

    // The task is found again by its caption; gone, the countdown goes on as one of a command.
    int taskIndex = -1;
    if (r.kind == CountdownRecord::Kind::Task)
        for (int i = 0; i < m_tasks.size() && taskIndex < 0; ++i)
            if (m_tasks[i].Caption == r.title)
                taskIndex = i;
    const CountdownOptions options{r.repeat, r.shutdown};
    // Time spent not running counts against a running countdown but not a held one: due at 10:00
    // and restored at 9:58 leaves 120000 ms, while a held one keeps its heldMs.
    const qint64 left = r.state == CountdownRecord::State::Paused ? r.heldMs : r.dueUtcMs - now.toMSecsSinceEpoch();

    if (left <= kSlackMs) {
        // It ended while the program was not running.
        if (-left > kRestoreAlarmMs) {
            tooLate(r.dueUtcMs, r.title);
            return;
        }
        Alarm alarm{ResolveAlarmSound(SoundAlarm), true, true, r.title};
        if (taskIndex >= 0) {
            const TQuickTaskInfo& t = m_tasks[taskIndex];
            // The popup is forced on, whatever the task says, so that the due time and the skipped
            // power-off can be read.
            alarm = {ResolveAlarmSound(t.Sound), t.Loop, true, t.Caption};
        }
        const QString note =
            r.shutdown
                ? gnugettext::gettext("The power-off was skipped: its time passed while Brevimo was not running.")
                : QString();
        playAlarm(alarm, note, qMax<qint64>(0, -left));
        finish();
        announce();
        return;
    }

    const int seconds = int(qMin<qint64>((left + 999) / 1000, std::numeric_limits<int>::max()));
    if (taskIndex >= 0) {
        // beginStart does not set TaskIndex, and the first tick needs it to find the task's
        // sounds.
        TaskIndex = taskIndex;
        beginStart(seconds, Kind::Task, options);
    } else if (r.kind == CountdownRecord::Kind::Preset && r.preset >= 0 && r.preset < int(kPresetSeconds.size())) {
        beginStart(seconds, Kind::Preset, options);
        m_preset = r.preset;
    } else {
        beginStart(seconds, r.kind == CountdownRecord::Kind::Track ? Kind::Track : Kind::Command, options);
        m_title = r.title;
    }
    // beginStart took the rest as the length. The original is put back so that a repeat runs in
    // full: 600 seconds with 90 left restarts at 600.
    m_length = r.length;
    m_dueMs = m_clock.steadyMs() + left;
    if (r.wallClock && r.state == CountdownRecord::State::Counting) {
        m_wallDue = QDateTime::fromMSecsSinceEpoch(r.dueUtcMs).toLocalTime();
        m_untilTime = m_wallDue.time();
    }
    trackTimerChange(Sender::MainForm);
    if (r.state == CountdownRecord::State::Paused) {
        // Comes after the first tick because pause refuses while CountdownIdle is true. It then
        // measures slightly less than was stored, so the recorded value is put back.
        pause();
        m_heldMs = r.heldMs;
    }
    announce();
}
