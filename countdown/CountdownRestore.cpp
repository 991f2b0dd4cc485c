// What of a countdown outlives the program: its record, and taking it up again at a restart.
#include "common/Gettext.h"
#include "countdown/Countdown.h"
#include "countdown/Presets.h"
#include "settings/Settings.h"
#include "settings/SoundResolution.h"

#include <QLocale>

#include <limits>

std::optional<CountdownRecord> Countdown::record() const
{
    CountdownRecord record;
    if (countdownActive()) {
        switch (m_kind) {
        case CountdownKind::Task:
            record.kind = CountdownRecord::Kind::Task;
            break;
        case CountdownKind::Preset:
            record.kind = CountdownRecord::Kind::Preset;
            break;
        case CountdownKind::Track:
            record.kind = CountdownRecord::Kind::Track;
            break;
        case CountdownKind::Snooze:
            // What a reader that knows no snooze takes up as a countdown with the alarm's caption.
            record.snooze = true;
            record.snoozeSound = m_snoozed.file;
            record.snoozeLoop = m_snoozed.loop;
            record.snoozePopup = m_snoozed.popup;
            record.snoozeVolume = m_snoozed.loudness.volume;
            record.snoozeFadeInMs = m_snoozed.loudness.fadeInMs;
            record.snoozeStopAfterMs = m_snoozed.stopAfterMs;
            record.kind = CountdownRecord::Kind::Command;
            break;
        case CountdownKind::Command:
        case CountdownKind::None:
            record.kind = CountdownRecord::Kind::Command;
            break;
        }
        record.state = m_paused ? CountdownRecord::State::Paused : CountdownRecord::State::Counting;
        record.length = m_length;
        record.title = m_kind == CountdownKind::Snooze ? m_title : title();
        record.warn = m_warnSeconds;
        record.preset = m_kind == CountdownKind::Preset ? m_preset : -1;
        record.repeat = m_options.repeat;
        record.shutdown = m_options.shutdown;
        record.wallClock = m_wallDue.isValid();
        const QDateTime due = m_wallDue.isValid() ? m_wallDue : m_clock.wallNow().addMSecs(msLeft());
        record.dueUtcMs = m_paused ? 0 : due.toMSecsSinceEpoch();
        record.heldMs = m_paused ? m_heldMs : 0;
    } else if (m_alarmShowing) {
        record.state = CountdownRecord::State::Ended;
    } else {
        return std::nullopt;
    }
    if (m_alarmShowing) {
        record.alarm = true;
        record.alarmCaption = m_alarm.caption;
        record.alarmDueUtcMs = m_alarm.due.toMSecsSinceEpoch();
    }
    return record;
}

void Countdown::restore(const CountdownRecord& r)
{
    if (r.state == CountdownRecord::State::Idle)
        return; // a window without a countdown
    const Batch batch(*this);
    const QDateTime now = m_clock.wallNow();
    const auto tooLate = [this](qint64 dueUtcMs, const QString& title) {
        const QDateTime due = QDateTime::fromMSecsSinceEpoch(dueUtcMs).toLocalTime();
        const QString when = QLocale().toString(due, QLocale::ShortFormat);
        const QString text =
            title.isEmpty()
                ? gnugettext::format(gnugettext::gettext("A countdown ended at %s while Brevimo was not running."),
                                     {when})
                : gnugettext::format(gnugettext::gettext("\"%s\" ended at %s while Brevimo was not running."),
                                     {title, when});
        services().notify(text);
    };
    // An alarm that was showing when the program ended shows again.
    if (r.alarm) {
        const qint64 late = r.alarmDueUtcMs > 0 ? now.toMSecsSinceEpoch() - r.alarmDueUtcMs : 0;
        if (late > kRestoreAlarmMs)
            tooLate(r.alarmDueUtcMs, r.alarmCaption);
        else
            playAlarm(defaultAlarm(r.alarmCaption), QString(), qMax<qint64>(0, late));
    }
    if (r.state == CountdownRecord::State::Ended)
        return;

    // The task is found again by its caption; gone, the countdown goes on as one of a command.
    const TQuickTaskList& tasks = m_settings.tasks();
    int taskIndex = -1;
    if (r.kind == CountdownRecord::Kind::Task)
        for (int i = 0; i < tasks.size() && taskIndex < 0; ++i)
            if (tasks[i].Caption == r.title)
                taskIndex = i;
    const CountdownOptions options{r.repeat, r.shutdown};
    // A snoozed alarm sounds again as it sounded, its file gone or not.
    Alarm snoozed;
    if (r.snooze) {
        snoozed = defaultAlarm(r.title);
        if (soundFileExists(r.snoozeSound))
            snoozed.file = r.snoozeSound;
        snoozed.loop = r.snoozeLoop;
        snoozed.popup = r.snoozePopup;
        snoozed.loudness = {qBound(0, r.snoozeVolume, 100), qMax(0, r.snoozeFadeInMs)};
        snoozed.stopAfterMs = qMax<qint64>(0, r.snoozeStopAfterMs);
    }
    const qint64 left = r.state == CountdownRecord::State::Paused ? r.heldMs : r.dueUtcMs - now.toMSecsSinceEpoch();

    if (left <= kSlackMs) {
        // It ended while the program was not running.
        if (-left > kRestoreAlarmMs) {
            tooLate(r.dueUtcMs, r.title);
            return;
        }
        Alarm alarm;
        if (taskIndex >= 0) {
            alarm = defaultAlarm(tasks[taskIndex].Caption, &tasks[taskIndex]);
            alarm.popup = true;
        } else {
            alarm = r.snooze ? snoozed : defaultAlarm(r.title);
        }
        const QString note =
            r.shutdown
                ? gnugettext::gettext("The power-off was skipped: its time passed while Brevimo was not running.")
                : QString();
        playAlarm(alarm, note, qMax<qint64>(0, -left));
        return;
    }

    const int seconds = int(qMin<qint64>((left + 999) / 1000, std::numeric_limits<int>::max()));
    if (r.snooze) {
        beginStart(seconds, CountdownKind::Snooze, options);
        m_snoozed = snoozed;
        m_title = r.title;
    } else if (taskIndex >= 0) {
        m_taskIndex = taskIndex;
        beginStart(seconds, CountdownKind::Task, options);
    } else if (r.kind == CountdownRecord::Kind::Preset && r.preset >= 0 && r.preset < int(kPresets.size())) {
        beginStart(seconds, CountdownKind::Preset, options);
        m_preset = r.preset;
    } else {
        beginStart(seconds, r.kind == CountdownRecord::Kind::Track ? CountdownKind::Track : CountdownKind::Command,
                   options);
        m_title = r.title;
    }
    m_length = r.length;
    m_dueMs = m_clock.steadyMs() + left;
    // The warning it was started with, kept as its own where it is not what a start gives now, so
    // that a repeat keeps it too. One whose moment passed while the program was not running is not
    // given late.
    if (qMax(0, r.warn) != m_warnSeconds)
        m_options.warnSeconds = qMax(0, r.warn);
    m_warnSeconds = qMax(0, r.warn);
    m_warned = left <= qint64(m_warnSeconds) * 1000 + kSlackMs;
    if (r.wallClock && r.state == CountdownRecord::State::Counting) {
        m_wallDue = QDateTime::fromMSecsSinceEpoch(r.dueUtcMs).toLocalTime();
        m_untilTime = m_wallDue.time();
    }
    runFirstTick();
    if (r.state == CountdownRecord::State::Paused) {
        pause();
        m_heldMs = r.heldMs;
    }
}
