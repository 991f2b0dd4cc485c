/*
 * Stores each request in public members for the test to inspect, and answers sound requests at
 * once with a made-up channel number. Power-off requests stay unanswered until the test calls
 * answerShutdown(), so it can act while one is pending.
 */
#pragma once

#include "countdown/CountdownServices.h"

#include <QList>

#include <functional>

// Records what the countdown asks of sound and power-off.
class FakeCountdownServices : public ICountdownServices
{
public:
    struct Play
    {
        QString file;
        bool loop = false;
        bool popup = false;
        QString caption;
        QString note;
        qint64 lateMs = 0;
    };

    QList<Play> plays;
    QList<quint32> shutdowns;
    // The answers still owed to power-off requests, oldest first.
    QList<std::function<void(PowerOffResult)>> pendingShutdowns;
    QList<bool> pauses;
    int stopCount = 0;
    quint32 nextChannel = 100;
    // Runs inside PlaySoundFile.
    std::function<void(const Play&)> duringPlay;
    bool alarmOpen = false; // an alarm dialog shows
    int closedAlarms = 0;

    quint32 PlaySoundFile(const QString& file, bool loop, bool popup, const QString& caption, const QString& note,
                          qint64 lateMs) override
    {
        plays.append({file, loop, popup, caption, note, lateMs});
        // A later sound without a popup leaves an open alarm open; only closeAlarm() clears the
        // flag.
        alarmOpen = alarmOpen || popup;
        // The call is already recorded and the alarm flag set when the hook runs, but the caller
        // does not have its channel number yet.
        if (duringPlay)
            duringPlay(plays.last());
        // Numbers count up from 100, so none collides with 0, for which GetPlayStatus() returns an
        // empty text; the first sound reads "status 100".
        return nextChannel++;
    }
    QStringList notes; // notifications without an alarm
    void notify(const QString& text) override { notes << text; }
    void closeAlarm() override
    {
        // Counts only calls that found an alarm open, so redundant ones do not show.
        if (alarmOpen)
            ++closedAlarms;
        alarmOpen = false;
    }
    void StopSound() override { ++stopCount; }
    void PauseSound(bool paused) override { pauses.append(paused); }
    QString GetPlayStatus(quint32 channel) override
    {
        return channel == 0 ? QString() : QStringLiteral("status %1").arg(channel);
    }
    void ShutdownSystem(quint32 flags, std::function<void(PowerOffResult)> done) override
    {
        shutdowns.append(flags);
        pendingShutdowns.append(std::move(done));
    }
    // Answers the oldest power-off request.
    void answerShutdown(PowerOffResult result)
    {
        // The callback leaves the list before it runs, so it may itself request another power-off.
        // With nothing pending this does nothing.
        if (!pendingShutdowns.isEmpty())
            pendingShutdowns.takeFirst()(result);
    }
};
