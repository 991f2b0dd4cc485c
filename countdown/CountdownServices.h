#pragma once

#include "common/PowerOffResult.h"

#include <QString>

#include <functional>

// The outside effects that a countdown asks for: its sounds, the power-off and notifications that
// need no alarm. Every call returns at once. One per timer: the sounds are that timer's own.
class ICountdownServices
{
public:
    virtual ~ICountdownServices() = default;

    // A countdown's opening sound: ends whatever sound the timer plays and starts file, the start
    // sound once, or the background sound looping. A file that does not exist changes nothing.
    virtual void playOpeningSound(const QString& file, bool background) = 0;
    // The alarm's sound: ends whatever sound the timer plays and starts file, looping when loop is
    // set. With waits the alarm waits to be acknowledged (its dialog shows): it loops, and it sounds
    // again when another timer's alarm that silenced it is acknowledged.
    virtual void playAlarm(const QString& file, bool loop, bool waits) = 0;
    // The waiting alarm was acknowledged: its own sound ends (a sound that took over meanwhile plays
    // on).
    virtual void alarmAcknowledged() = 0;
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
