#pragma once

#include "common/AlarmLoudness.h"
#include "common/PowerOffResult.h"

#include <QString>
#include <QStringList>

#include <functional>

// The outside effects that a countdown asks for: its sounds, the power-off, notifications that need
// no alarm and the command at expiry. Every call returns at once. One per timer: the sounds are that
// timer's own.
class ICountdownServices
{
public:
    virtual ~ICountdownServices() = default;

    // A countdown's opening sound: ends whatever sound the timer plays and starts file, the start
    // sound once, or the background sound looping. A file that does not exist changes nothing.
    virtual void playOpeningSound(const QString& file, bool background) = 0;
    // The alarm's sound: ends whatever sound the timer plays and starts file, looping when loop is
    // set, as loud as loudness says. With waits the alarm waits to be acknowledged (its dialog shows):
    // it loops, and it sounds again when another timer's alarm that silenced it is acknowledged.
    virtual void playAlarm(const QString& file, bool loop, bool waits, AlarmLoudness loudness) = 0;
    // The waiting alarm was acknowledged: its own sound ends (a sound that took over meanwhile plays
    // on).
    virtual void alarmAcknowledged() = 0;
    // The alarm's sound ends by itself, its time being up; a waiting alarm still waits to be
    // acknowledged, silent, and sounds no more.
    virtual void silenceAlarm() = 0;
    // The warning before the end: file once, at volume percent, over whatever the timer plays,
    // which plays on.
    virtual void playWarning(const QString& file, int volume) = 0;
    // A notification of the warning before the end: title is the countdown's (empty: none).
    virtual void warn(const QString& title, const QString& text) = 0;
    // Starts the program words[0] with the other words as its arguments, directly and detached, in
    // folder. Returns why it could not start, in the user's language; empty when it started.
    virtual QString runCommand(const QStringList& words, const QString& folder) = 0;
    // Stops every sound of the timer.
    virtual void StopSound() = 0;
    // Holds or lets go on the sound that plays; a new sound or StopSound lets go of a held one.
    virtual void PauseSound(bool paused) = 0;
    // A desktop notification that sounds nothing and opens no dialog.
    virtual void notify(const QString& text) = 0;
    // Asks the system to power off and returns at once; done runs later, on this thread, with how the
    // request ended. done is never run from inside this call.
    virtual void ShutdownSystem(std::function<void(PowerOffResult result)> done) = 0;
};
