/*
 * Runs one countdown from its start to its alarm. The start methods pass through beginStart, which
 * resets the shared fields, and runFirstTick, which ticks at once and lines later ticks up with
 * the second shown. The time left is worked out from m_dueMs on the steady clock, which a time of
 * day in m_wallDue re-aims, or is held in m_heldMs during a pause. tick() then shows the next
 * second, sounds the alarm through expire(), or powers off. Sounds, commands and power-off go
 * through the services, and announce() emits signals for what differs from the last snapshot.
 */
#include "countdown/Countdown.h"

#include "common/AppError.h"
#include "common/CommandWords.h"
#include "common/Gettext.h"
#include "common/WallClock.h"
#include "countdown/Presets.h"
#include "countdown/Ticker.h"
#include "settings/Settings.h"

#include <QLocale>
#include <QPointer>

namespace {

// A countdown without services yet plays nothing and powers nothing off.
class NoServices : public ICountdownServices
{
public:
    void playOpeningSound(const QString&, bool) override {}
    void playAlarm(const QString&, bool, bool, AlarmLoudness) override {}
    void alarmAcknowledged() override {}
    void silenceAlarm() override {}
    void playWarning(const QString&, int) override {}
    void warn(const QString&, const QString&) override {}
    QString runCommand(const QStringList&, const QString&) override { return QString(); }
    void StopSound() override {}
    void PauseSound(bool) override {}
    void notify(const QString&) override {}
    void ShutdownSystem(std::function<void(PowerOffResult)>) override {}
};

// Accepted is listed to complete the switch; the reply handler in shutDown() does not pass it on.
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

// One more line below the others.
QString withLine(const QString& lines, const QString& line)
{
    return lines.isEmpty() ? line : lines + QLatin1Char('\n') + line;
}

// What is left at the warning's moment, in whole minutes from a minute on.
QString timeLeftText(int seconds)
{
    // 59 gives "59 seconds left"; 60 and 119 both give "1 minute left".
    if (seconds < 60)
        return gnugettext::format(gnugettext::ngettext("%d second left", "%d seconds left", seconds),
                                  {QString::number(seconds)});
    const int minutes = seconds / 60;
    return gnugettext::format(gnugettext::ngettext("%d minute left", "%d minutes left", minutes),
                              {QString::number(minutes)});
}

} // namespace

Countdown::Countdown(Ticker& ticker, const Clock& clock, const Settings& settings, QObject* parent)
    : QObject(parent), m_ticker(ticker), m_clock(clock), m_settings(settings)
{
    // Only the due moment of a countdown is worth a wake-up of its own; its other seconds come with
    // the program's tick.
    const auto counting = [this] { return state() == CountdownState::Counting; };
    m_tick = m_ticker.add([this] { tick(true); },
                          [this, counting](int ms) { return counting() && msLeft() <= ms + kSlackMs; }, counting);
    m_ticker.setEnabled(m_tick, true);
    connect(&m_settings, &Settings::tasksChanged, this, &Countdown::tasksChanged);
    m_shown = shown();
}

Countdown::~Countdown()
{
    // The callbacks hold this, so they must be gone before the object is.
    m_ticker.remove(m_tick);
}

// The pointer is kept but not owned. Null brings back NoServices.
void Countdown::setServices(ICountdownServices* services)
{
    m_services = services;
}

void Countdown::stopTicking()
{
    // With m_ticking off, restartTicks() does nothing, so a later start does not switch the ticks
    // on again.
    m_ticker.setEnabled(m_tick, false);
    m_ticking = false;
}

ICountdownServices& Countdown::services() const
{
    static NoServices none;
    return m_services ? *m_services : none;
}

// Looked up on each call because the list can change under a countdown; the pointer must not be
// kept across such a change. Null when the index has no task.
const TQuickTaskInfo* Countdown::task() const
{
    const TQuickTaskList& tasks = m_settings.tasks();
    if (m_taskIndex < 0 || m_taskIndex >= tasks.size())
        return nullptr;
    return &tasks[m_taskIndex];
}

void Countdown::playOpeningSound()
{
    if (m_kind == CountdownKind::Snooze)
        return; // the alarm comes back at its end, with nothing before
    const TQuickTaskInfo* t = task();
    const bool fromTask = m_kind == CountdownKind::Task;
    if (fromTask && !t)
        return;
    const SoundSettings& sounds = m_settings.sounds();
    const SoundResolution files = m_settings.resolution();
    // A task brings its own background sound; the start sound is always the default one.
    if (fromTask ? t->PlayBG : sounds.SoundPlayBG)
        services().playOpeningSound(files.ResolveBackSound(fromTask ? t->Back : sounds.SoundBack), true);
    else
        services().playOpeningSound(files.ResolveStartSound(sounds.SoundStart), false);
}

Countdown::Alarm Countdown::defaultAlarm(const QString& caption, const TQuickTaskInfo* t) const
{
    const AlarmSettings& defaults = m_settings.alarm();
    Alarm alarm;
    alarm.caption = caption;
    alarm.file = m_settings.resolution().ResolveAlarmSound(t ? t->Sound : m_settings.sounds().SoundAlarm);
    if (t) {
        alarm.loop = t->Loop;
        alarm.popup = t->Popup;
    }
    // The task's value counts whenever it is set, even at 0; otherwise the default applies.
    // Fade-in is kept in seconds and the stop in minutes: a StopAfter of 2 gives 60 * 1000 * 2 =
    // 120000 ms, in 64 bits so that a long stop does not overflow.
    alarm.loudness.volume = t && t->Volume ? *t->Volume : defaults.Volume;
    alarm.loudness.fadeInMs = 1000 * (t && t->FadeIn ? *t->FadeIn : defaults.FadeIn);
    alarm.stopAfterMs = 60 * 1000 * qint64(t && t->StopAfter ? *t->StopAfter : defaults.StopAfter);
    // Only a file that no one else could have written may say what runs.
    if (t && m_settings.commandTrust().trusted)
        alarm.command = t->Command;
    return alarm;
}

// False, with alarm untouched, when the countdown's task has gone. It reads the kind, title and
// task index, so it has to be called before endCountdown() or a restart resets them.
bool Countdown::alarmOf(Alarm& alarm) const
{
    if (m_kind == CountdownKind::Task) {
        const TQuickTaskInfo* t = task();
        if (!t)
            return false;
        alarm = defaultAlarm(t->Caption, t);
        return true;
    }
    if (m_kind == CountdownKind::Snooze) {
        alarm = m_snoozed;
        return true;
    }
    alarm = defaultAlarm(m_kind == CountdownKind::Command ? m_title : QString());
    return true;
}

// Returns an empty string when there is nothing to run or the services report no problem, else a
// translated sentence for the user.
QString Countdown::runCommand(const Alarm& alarm)
{
    if (alarm.command.trimmed().isEmpty())
        return QString();
    const QString pattern = gnugettext::gettext("Could not run \"%s\": %s");
    const commandwords::Split split = commandwords::split(alarm.command);
    if (split.problem != commandwords::Problem::None)
        return gnugettext::format(pattern, {alarm.command.trimmed(), commandwords::problemText(split.problem)});
    // The title goes in after the split, so a space in it is not seen by split() as the start of
    // another word.
    const QStringList words = commandwords::withTitle(split.words, alarm.caption);
    const QString why = services().runCommand(words, m_settings.folder());
    return why.isEmpty() ? QString() : gnugettext::format(pattern, {words.first(), why});
}

// lateMs is how long ago the alarm was due, such as after the machine slept through the end. Past
// kLateMs the note gets a "Due at" line: the time alone for today, with the date for another day.
void Countdown::playAlarm(const Alarm& alarm, const QString& note, qint64 lateMs)
{
    QString lines = note;
    if (lateMs > kLateMs) {
        const QDateTime due = m_clock.wallNow().addMSecs(-lateMs);
        const QString when = due.date() == m_clock.wallNow().date()
                                 ? QLocale().toString(due.time(), QLocale::ShortFormat)
                                 : QLocale().toString(due, QLocale::ShortFormat);
        const QString dueAt = gnugettext::format(gnugettext::gettext("Due at %s"), {when});
        lines = lines.isEmpty() ? dueAt : dueAt + QLatin1Char('\n') + lines;
    }
    // An alarm that shows already keeps its own words: a repeat only sounds again.
    if (alarm.popup && !m_alarmShowing) {
        m_alarmShowing = true;
        // lateMs is below zero when the end came within the slack, a little early; the maximum
        // keeps the due time from lying in the future.
        m_alarm = {alarm.caption, lines, m_clock.wallNow().addMSecs(-qMax<qint64>(0, lateMs))};
        m_alarmSound = alarm;
    }
    services().playAlarm(alarm.file, alarm.loop, alarm.popup, alarm.loudness);
    m_silenceAfterMs = alarm.stopAfterMs;
    // Each alarm sets this anew, a repeat included. -1 means that nothing is to be silenced, which
    // a stop length of 0 also gives.
    m_silenceDueMs = alarm.stopAfterMs > 0 ? m_clock.steadyMs() + alarm.stopAfterMs : -1;
    const QString failure = runCommand(alarm);
    if (failure.isEmpty())
        return;
    // A repeating countdown may fail the same way each round; the line is added to the note once.
    if (!m_alarmShowing)
        services().notify(failure); // no dialog to say it
    else if (!m_alarm.note.split(QLatin1Char('\n')).contains(failure))
        m_alarm.note = withLine(m_alarm.note, failure);
}

void Countdown::checkWarning()
{
    // A countdown no longer than the warning gets none: with a warning at 300 seconds, 300 seconds
    // pass without one and 301 get it.
    if (m_warned || m_warnSeconds <= 0 || m_length <= m_warnSeconds)
        return;
    const qint64 left = msLeft();
    if (left > qint64(m_warnSeconds) * 1000 + kSlackMs)
        return;
    // Set even when the end itself has come, so one countdown warns at most once.
    m_warned = true;
    if (left <= kSlackMs)
        return; // the end itself has come
    // Rounded up and capped: 300020 ms left gives 301, capped to 300. After a sleep it can be
    // less: 120400 ms gives 121, shown as 2 minutes.
    const int seconds = int(qMin<qint64>(m_warnSeconds, (left + 999) / 1000));
    Alarm alarm;
    const int volume = alarmOf(alarm) ? alarm.loudness.volume : m_settings.alarm().Volume;
    services().warn(title(), timeLeftText(seconds));
    services().playWarning(m_settings.resolution().ResolveWarnSound(m_settings.sounds().SoundWarn), volume);
}

// Runs with each tick, so an alarm is silenced also while a countdown is paused or nothing counts.
void Countdown::checkSilence()
{
    if (m_silenceDueMs < 0 || m_clock.steadyMs() + kSlackMs < m_silenceDueMs)
        return;
    m_silenceDueMs = -1;
    services().silenceAlarm();
    if (!m_alarmShowing)
        return;
    const int minutes = int(m_silenceAfterMs / 60000);
    m_alarm.note = withLine(m_alarm.note, gnugettext::format(gnugettext::ngettext("Silenced after %d minute",
                                                                                  "Silenced after %d minutes", minutes),
                                                             {QString::number(minutes)}));
}

// A negative warnSeconds means that the options set none, and 0 that no warning is wanted. The
// settings hold minutes: 2 becomes 120 seconds.
int Countdown::warningOf(CountdownKind kind, CountdownOptions options) const
{
    if (kind == CountdownKind::Snooze)
        return 0;
    if (options.warnSeconds >= 0)
        return options.warnSeconds;
    if (kind == CountdownKind::Task) {
        const TQuickTaskInfo* t = task();
        return t ? t->Warn * 60 : 0;
    }
    return m_settings.alarm().WarnMinutes * 60;
}

// Goes below zero once the countdown is overdue; tick() takes the lateness from that.
qint64 Countdown::msLeft() const
{
    if (!countdownActive())
        return 0;
    if (m_paused)
        return m_heldMs;
    return m_dueMs - m_clock.steadyMs();
}

// Updates the second shown and the tick's aim; returns false, with both unchanged, when the
// countdown is due.
bool Countdown::showLeft()
{
    // Worked out again on each call, so that a change of the wall clock moves the end with the
    // next tick.
    if (m_wallDue.isValid())
        m_dueMs = m_clock.steadyMs() + m_clock.wallNow().msecsTo(m_wallDue);
    const qint64 left = m_dueMs - m_clock.steadyMs();
    if (left <= kSlackMs)
        return false;
    // The slack lets a tick that comes a little early show the next second already. If it were 50
    // ms, 5000 ms left would give 4949 / 1000 = 4, and 4050 ms would give 3999 / 1000 = 3.
    m_remaining = int((left - 1 - kSlackMs) / 1000);
    aimTick(left, false);
    return true;
}

// next is the time until the second shown turns: if the slack were 50 ms, 3400 ms left would give
// 3400 - 1000 * (3349 / 1000) = 400. Unless always is set, the ticker is left alone while next
// lies within kAimMs of a full second.
void Countdown::aimTick(qint64 left, bool always)
{
    // The next turn of the second shown, from now.
    const qint64 next = left - 1000 * ((left - 1 - kSlackMs) / 1000);
    if (always || qAbs(next - 1000) > kAimMs)
        m_ticker.aim(m_tick, int(qBound<qint64>(1, next, 1000 + kSlackMs)));
}

void Countdown::tick(bool scheduled)
{
    const Batch batch(*this);
    checkSilence();
    if (m_paused && countdownActive())
        return; // a held countdown neither counts nor expires
    if (countdownActive() && m_wallDue.isValid())
        m_dueMs = m_clock.steadyMs() + m_clock.wallNow().msecsTo(m_wallDue);
    if (!countdownActive()) {
        emit clockTick(scheduled);
    } else if (msLeft() > kSlackMs) {
        // The sound comes before showLeft(), which then measures what is left after any time the
        // sound took.
        if (m_firstTickPending)
            playOpeningSound();
        if (!showLeft()) {
            // The opening sound took so long that the countdown is due: the next tick expires it.
            m_ticker.aim(m_tick, 1);
        }
        m_firstTickPending = false;
        checkWarning();
    } else {
        // Taken before m_remaining becomes -1, the mark of no running countdown, after which
        // msLeft() gives 0.
        const qint64 late = -msLeft();
        m_remaining = -1;
        if (m_options.shutdown) {
            // Nothing else happens at this moment: no sound, and the display keeps its colour.
            shutDown();
            // Comes after shutDown(), which still needs the kind and title to build the alarm.
            endCountdown();
        } else {
            expire(late);
        }
    }
}

// The answer may come long after the countdown has ended, so the alarm is built now and travels
// with the callback. The QPointer turns null if the countdown is destroyed first, and the
// generation tells whether a start or a clear came in between.
void Countdown::shutDown()
{
    Alarm alarm;
    const bool hasAlarm = alarmOf(alarm);
    const quint64 generation = m_generation;
    QPointer<Countdown> self(this);
    services().ShutdownSystem([self, alarm, hasAlarm, generation](PowerOffResult result) {
        // A refused power-off must not leave the user without the alarm they would otherwise have had,
        // unless the countdown was cleared or another one began meanwhile.
        if (self && result != PowerOffResult::Accepted && self->m_generation == generation)
            self->powerOffRefused(result, hasAlarm ? &alarm : nullptr);
    });
}

void Countdown::powerOffRefused(PowerOffResult result, const Alarm* alarm)
{
    const Batch batch(*this);
    // As after a single alarm.
    m_firstTickPending = true;
    m_taskIndex = -1;
    // Null when the task had gone: then there is no alarm to sound.
    if (alarm) {
        Alarm shown = *alarm;
        shown.popup = true; // the reason must be read
        playAlarm(shown, refusalNote(result));
    }
}

// The alarm is built first because ending or restarting resets what it is built from.
void Countdown::expire(qint64 lateMs)
{
    Alarm alarm;
    const bool hasAlarm = alarmOf(alarm);
    if (m_kind == CountdownKind::Task && !hasAlarm) {
        // The task went away under the countdown: no alarm and nothing restarted.
        m_firstTickPending = !m_options.repeat;
        endCountdown();
        if (m_firstTickPending)
            emit singleAlarm();
        return;
    }
    // A task without a length counts nothing that could be repeated; nor does the track bar.
    const bool restartable = m_kind == CountdownKind::Task
                                 ? task()->Time > 0
                                 : m_kind == CountdownKind::Preset || m_kind == CountdownKind::Command;
    // The next round starts before the alarm sounds, so time spent in playAlarm() is not added to
    // it. A task of length 0 must not be restarted: it would be due in its own first tick and call
    // expire() again without end.
    if (m_options.repeat) {
        m_firstTickPending = false;
        const CountdownOptions options = m_options;
        if (!restartable) {
            // Nothing to restart: the clock stays red until the next start or clear.
            endCountdown();
        } else if (m_kind == CountdownKind::Task) {
            startTaskNow(m_taskIndex, options);
        } else if (m_kind == CountdownKind::Preset) {
            startPresetNow(m_preset, options);
        } else if (m_untilTime.isValid()) {
            const QString title = m_title;
            startUntil(m_untilTime, title, options);
        } else {
            startCommandNow(m_length, m_title, options);
        }
        playAlarm(alarm, QString(), lateMs);
        return;
    }

    // The countdown is fully ended before the alarm and the signal, so code that they call finds
    // it idle.
    m_firstTickPending = true;
    m_taskIndex = -1;
    endCountdown();
    playAlarm(alarm, QString(), lateMs);
    emit singleAlarm();
}

// Clears what the last countdown left, so callers set the title, preset or wall-clock due moment
// afterwards. For a task the index must be set before, because warningOf() looks the task up.
void Countdown::beginStart(int seconds, CountdownKind kind, CountdownOptions options)
{
    letGo();
    m_remaining = seconds;
    m_firstTickPending = true;
    m_kind = kind;
    m_preset = -1;
    m_title.clear();
    m_length = seconds;
    m_options = options;
    m_dueMs = m_clock.steadyMs() + qint64(seconds) * 1000;
    m_wallDue = QDateTime();
    m_untilTime = QTime();
    m_heldMs = 0;
    m_warnSeconds = warningOf(kind, options);
    m_warned = false;
    // Lets a power-off answer that belongs to an earlier countdown be recognised and dropped.
    ++m_generation;
}

void Countdown::runFirstTick()
{
    emit started(m_remaining);
    tick(false);
    // The period starts now, a little after the countdown did: aim it at the second's turn.
    restartTicks();
    // The first tick may already have ended it, as with a task of length 0.
    if (state() == CountdownState::Counting)
        aimTick(msLeft(), true);
}

void Countdown::restartTicks()
{
    if (m_ticking)
        m_ticker.setEnabled(m_tick, true);
}

// Leaves m_remaining, m_taskIndex and m_generation alone; callers set them as their case needs.
void Countdown::endCountdown()
{
    m_kind = CountdownKind::None;
    m_preset = -1;
    m_title.clear();
    m_length = 0;
    m_options = CountdownOptions();
}

void Countdown::letGo()
{
    if (!m_paused)
        return;
    m_paused = false;
    services().PauseSound(false);
}

void Countdown::startPresetNow(int index, CountdownOptions options)
{
    beginStart(kPresets[std::size_t(index)].seconds, CountdownKind::Preset, options);
    m_preset = index;
    runFirstTick();
}

void Countdown::startTaskNow(int index, CountdownOptions options)
{
    m_taskIndex = index;
    // A length of 0 or less counts nothing: its alarm sounds at once.
    beginStart(qMax(0, m_settings.tasks()[index].Time), CountdownKind::Task, options);
    runFirstTick();
}

void Countdown::startCommandNow(int seconds, const QString& title, CountdownOptions options)
{
    const QString kept = title; // may be m_title itself, which the start clears
    beginStart(seconds, CountdownKind::Command, options);
    m_title = kept;
    runFirstTick();
}

void Countdown::startSnoozeNow(int seconds, const Alarm& alarm)
{
    m_taskIndex = -1;
    // No repeat, no power-off and no warning, whatever the user's options say.
    beginStart(seconds, CountdownKind::Snooze, CountdownOptions{false, false, 0});
    m_snoozed = alarm;
    m_snoozed.command.clear(); // it ran when the alarm first sounded
    m_title = alarm.caption;
    runFirstTick();
}

void Countdown::choosePreset(int index)
{
    const Batch batch(*this);
    if (index < 0 || index >= int(kPresets.size()))
        return;
    startPresetNow(index, m_userOptions);
}

void Countdown::chooseTask(int index)
{
    const Batch batch(*this);
    // A negative index means no choice and is ignored, while one past the end throws.
    if (index < 0)
        return;
    if (index >= m_settings.tasks().size())
        throw rangeCheckError();
    startTaskNow(index, m_userOptions);
}

void Countdown::setLengthFromSlider(int position)
{
    const Batch batch(*this);
    position = qBound(0, position, kTrackMax);
    if (position > 0) {
        beginStart(kSecondsPerPosition * position, CountdownKind::Track, m_userOptions);
        runFirstTick();
    } else {
        // Position 0 ends the countdown but, unlike clear(), does not stop the sound or
        // acknowledge an alarm that shows.
        letGo();
        m_remaining = -1;
        m_firstTickPending = true;
        endCountdown();
        ++m_generation;
        tick(false);
        restartTicks();
    }
}

void Countdown::releasePreset()
{
    const Batch batch(*this);
    // It counts on as one set on the track bar: nothing that a repeat could restart.
    if (m_kind == CountdownKind::Preset)
        m_kind = CountdownKind::Track;
    m_preset = -1;
}

void Countdown::setRepeat(bool on)
{
    const Batch batch(*this);
    // Kept for the next starts; the running countdown follows too, as it reads its own options
    // when it ends.
    m_userOptions.repeat = on;
    if (countdownActive())
        m_options.repeat = on;
}

void Countdown::setShutdown(bool on)
{
    const Batch batch(*this);
    m_userOptions.shutdown = on;
    if (countdownActive())
        m_options.shutdown = on;
}

void Countdown::clear()
{
    const Batch batch(*this);
    m_paused = false; // StopSound lets go of a held sound
    services().StopSound();
    m_silenceDueMs = -1;
    if (m_alarmShowing) {
        m_alarmShowing = false;
        m_alarm = CountdownAlarm();
        services().alarmAcknowledged();
    }
    m_taskIndex = -1;
    m_remaining = -1;
    m_firstTickPending = true;
    endCountdown();
    ++m_generation;
    emit cleared();
    tick(false);
    restartTicks();
}

bool Countdown::start(int seconds, const QString& title, CountdownOptions extra)
{
    const Batch batch(*this);
    // Checked before anything is reset: a refused start leaves the running countdown as it was.
    if (seconds < 1 || seconds > kMaxCommandSeconds)
        return false;
    startCommandNow(seconds, title, m_userOptions | extra);
    return true;
}

bool Countdown::startUntil(const QTime& time, const QString& title, CountdownOptions extra, bool tomorrow)
{
    const Batch batch(*this);
    if (!time.isValid())
        return false;
    const QDateTime now = m_clock.wallNow();
    const QDateTime target = tomorrow ? localTimeOn(now.date().addDays(1), time) : nextLocalTime(time, now);
    const qint64 ms = now.msecsTo(target);
    // For display the length is rounded up and bounded: at 11:59:30.400, 12:00 is 29600 ms away
    // and gives 30 seconds. The due moment below keeps the exact 29600 ms.
    const int seconds = int(qBound(qint64(1), (ms + 999) / 1000, qint64(kMaxCommandSeconds)));
    const QString kept = title;
    beginStart(seconds, CountdownKind::Command, m_userOptions | extra);
    m_title = kept;
    m_untilTime = time;
    m_wallDue = target;
    m_dueMs = m_clock.steadyMs() + ms;
    runFirstTick();
    return true;
}

bool Countdown::startPreset(int index, CountdownOptions extra)
{
    const Batch batch(*this);
    if (index < 0 || index >= int(kPresets.size()))
        return false;
    startPresetNow(index, m_userOptions | extra);
    return true;
}

bool Countdown::startTask(int index, CountdownOptions extra)
{
    const Batch batch(*this);
    if (index < 0 || index >= m_settings.tasks().size())
        return false;
    startTaskNow(index, m_userOptions | extra);
    return true;
}

Refusal Countdown::pause()
{
    const Batch batch(*this);
    // With the first tick still pending, a start is under way, for instance in its opening sound;
    // a pause is refused then.
    if (state() != CountdownState::Counting || m_firstTickPending)
        return Refusal::NothingCounting;
    // Read before m_paused is set, after which msLeft() would return m_heldMs itself.
    m_heldMs = msLeft();
    m_paused = true;
    services().PauseSound(true);
    return Refusal::None;
}

Refusal Countdown::resume()
{
    const Batch batch(*this);
    if (!m_paused)
        return Refusal::NothingPaused;
    m_paused = false;
    services().PauseSound(false);
    // The second shown goes on for one whole second from now; a time of day is a length from here on.
    m_dueMs = m_clock.steadyMs() + (qint64(m_remaining) + 1) * 1000;
    // Left in place, it would make the next tick aim at the old time of day again, without the
    // length of the pause. With m_untilTime gone as well, a repeat restarts m_length seconds.
    m_wallDue = QDateTime();
    m_untilTime = QTime();
    restartTicks();
    return Refusal::None;
}

Refusal Countdown::togglePause()
{
    return m_paused ? resume() : pause();
}

void Countdown::acknowledgeAlarm()
{
    const Batch batch(*this);
    if (!m_alarmShowing)
        return;
    m_alarmShowing = false;
    m_alarm = CountdownAlarm();
    m_silenceDueMs = -1;
    services().alarmAcknowledged();
}

Refusal Countdown::snooze(int seconds)
{
    const Batch batch(*this);
    if (!m_alarmShowing)
        return Refusal::NoAlarm;
    if (seconds <= 0)
        seconds = m_settings.alarm().SnoozeMinutes * 60;
    const Alarm again = m_alarmSound;
    acknowledgeAlarm();
    // Replaces whatever is running, such as the next round of a repeating countdown.
    startSnoozeNow(qMin(seconds, kMaxCommandSeconds), again);
    return Refusal::None;
}

// moved gives each old index its new one, negative when the task was removed. With {1, -1, 0}, a
// countdown of task 0 follows it to 1, and one of task 1 is cleared if still active.
void Countdown::tasksChanged(const QList<int>& moved)
{
    const Batch batch(*this);
    if (m_kind != CountdownKind::Task || m_taskIndex < 0)
        return;
    if (m_taskIndex >= moved.size()) {
        m_taskIndex = -1;
    } else if (moved[m_taskIndex] >= 0) {
        m_taskIndex = moved[m_taskIndex];
    } else if (countdownActive()) {
        clear();
        return;
    } else {
        m_taskIndex = -1;
    }
}

CountdownState Countdown::state() const
{
    if (!countdownActive())
        return CountdownState::Idle;
    return m_paused ? CountdownState::Paused : CountdownState::Counting;
}

int Countdown::length() const
{
    return countdownActive() ? m_length : 0;
}

// A task's caption is read from the settings, so a renamed task shows its new name. A snoozed
// alarm gives "Tea (snoozed)", or "(snoozed)" without a title.
QString Countdown::title() const
{
    if (!countdownActive())
        return QString();
    if (m_kind == CountdownKind::Task) {
        const TQuickTaskInfo* t = task();
        return t ? t->Caption : QString();
    }
    if (m_kind == CountdownKind::Snooze) {
        const QString mark = gnugettext::gettext(" (snoozed)");
        return m_title.isEmpty() ? mark.trimmed() : m_title + mark;
    }
    return m_kind == CountdownKind::Command ? m_title : QString();
}

CountdownOptions Countdown::options() const
{
    return countdownActive() ? m_options : m_userOptions;
}

QDateTime Countdown::endTime() const
{
    // A paused countdown has no end time, as it moves with each moment of the pause.
    if (state() != CountdownState::Counting)
        return QDateTime();
    if (m_wallDue.isValid())
        return m_wallDue.toLocalTime();
    // By the wall clock as it is now: a change of that clock moves the end with it.
    return m_clock.wallNow().addMSecs(msLeft());
}

CountdownAlarm Countdown::alarm() const
{
    return m_alarmShowing ? m_alarm : CountdownAlarm();
}

CountdownKind Countdown::running() const
{
    return countdownActive() ? m_kind : CountdownKind::None;
}

int Countdown::runningPreset() const
{
    return countdownActive() && m_kind == CountdownKind::Preset ? m_preset : -1;
}

int Countdown::runningTask() const
{
    return countdownActive() && m_kind == CountdownKind::Task ? m_taskIndex : -1;
}

Countdown::Shown Countdown::shown() const
{
    Shown s;
    s.state = state();
    s.secondsLeft = secondsLeft();
    s.length = length();
    s.title = title();
    s.options = options();
    // A due moment that stays the same from second to second, where endTime() is computed from two
    // clock readings and could differ slightly each time. The flag keeps wall-clock and steady
    // values apart.
    if (s.state == CountdownState::Counting)
        s.endKey = {m_wallDue.isValid() ? m_wallDue.toMSecsSinceEpoch() : m_dueMs, m_wallDue.isValid()};
    s.alarmShowing = m_alarmShowing;
    s.alarm = alarm();
    s.running = running();
    s.runningPreset = runningPreset();
    s.runningTask = runningTask();
    s.firstTickPending = m_firstTickPending;
    // The seconds are left out, so recordChanged does not fire each second, and the generation
    // makes a restart with the same options count as a change.
    s.recordKey = {qint64(m_generation),
                   m_paused,
                   m_alarmShowing,
                   countdownActive(),
                   m_options.repeat,
                   m_options.shutdown,
                   m_kind == CountdownKind::Task ? m_taskIndex : -1,
                   qint64(m_kind),
                   m_preset};
    return s;
}

void Countdown::announce()
{
    const Shown now = shown();
    // The snapshot is replaced before any signal goes out, so if a slot leads back here, the same
    // change is not announced twice.
    const Shown before = std::exchange(m_shown, now);
    if (now.state != before.state)
        emit stateChanged();
    if (now.secondsLeft != before.secondsLeft)
        emit secondsLeftChanged();
    if (now.length != before.length)
        emit lengthChanged();
    if (now.title != before.title)
        emit titleChanged();
    if (now.options.repeat != before.options.repeat)
        emit repeatChanged();
    if (now.options.shutdown != before.options.shutdown)
        emit shutdownChanged();
    if (now.endKey != before.endKey)
        emit endTimeChanged();
    if (now.alarmShowing != before.alarmShowing)
        emit alarmShowingChanged();
    if (now.alarm != before.alarm)
        emit alarmChanged();
    if (now.running != before.running || now.runningPreset != before.runningPreset ||
        now.runningTask != before.runningTask)
        emit runningChanged();
    if (now.firstTickPending != before.firstTickPending)
        emit firstTickPendingChanged();
    if (now.recordKey != before.recordKey)
        emit recordChanged();
}
