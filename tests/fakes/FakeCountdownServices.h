#pragma once

#include "countdown/CountdownServices.h"

#include <QList>
#include <QStringList>

#include <functional>

// Records what a countdown asks of sound, notifications, power-off and commands.
class FakeCountdownServices : public ICountdownServices
{
public:
    struct Play
    {
        QString file;
        bool loop = false;
        bool alarm = false;      // the alarm's sound, not an opening one
        bool waits = false;      // an alarm that waits to be acknowledged
        bool background = false; // an opening sound that is the background sound
        AlarmLoudness loudness;  // of an alarm
    };
    struct Warning
    {
        QString title;
        QString text;
        QString file; // the warning sound
        int volume = 0;
    };
    struct Run
    {
        QStringList words;
        QString folder;
    };

    QList<Play> plays;
    QList<bool> pauses;
    QStringList notes; // notifications without an alarm
    QList<Warning> warnings;
    QList<Run> runs;
    // What runCommand answers: why the command could not start; empty: it started.
    QString runFailure;
    int stopCount = 0;
    int acknowledged = 0;
    int silenced = 0;
    int shutdowns = 0;
    // The answers still owed to power-off requests, oldest first.
    QList<std::function<void(PowerOffResult)>> pendingShutdowns;
    // Runs inside each play.
    std::function<void(const Play&)> duringPlay;

    void playOpeningSound(const QString& file, bool background) override
    {
        record({file, background, false, false, background, {}});
    }
    void playAlarm(const QString& file, bool loop, bool waits, AlarmLoudness loudness) override
    {
        record({file, loop, true, waits, false, loudness});
    }
    void alarmAcknowledged() override { ++acknowledged; }
    void silenceAlarm() override { ++silenced; }
    // A warning's notification and its sound come together: the sound fills in the last one.
    void warn(const QString& title, const QString& text) override { warnings.append(Warning{title, text, {}, 0}); }
    void playWarning(const QString& file, int volume) override
    {
        if (warnings.isEmpty())
            warnings.append(Warning{});
        warnings.last().file = file;
        warnings.last().volume = volume;
    }
    QString runCommand(const QStringList& words, const QString& folder) override
    {
        runs.append({words, folder});
        return runFailure;
    }
    void StopSound() override { ++stopCount; }
    void PauseSound(bool paused) override { pauses.append(paused); }
    void notify(const QString& text) override { notes << text; }
    void ShutdownSystem(std::function<void(PowerOffResult)> done) override
    {
        ++shutdowns;
        pendingShutdowns.append(std::move(done));
    }
    // Answers the oldest power-off request.
    void answerShutdown(PowerOffResult result)
    {
        if (!pendingShutdowns.isEmpty())
            pendingShutdowns.takeFirst()(result);
    }

private:
    void record(const Play& play)
    {
        plays.append(play);
        if (duringPlay)
            duringPlay(plays.last());
    }
};
