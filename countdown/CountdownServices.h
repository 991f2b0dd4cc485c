#pragma once

#include "common/PowerOffResult.h"

#include <QString>

#include <functional>

// The outside effects that the countdown asks for: sound, the alarm dialog and power-off. Every call
// returns at once.
class ICountdownServices
{
public:
    virtual ~ICountdownServices() = default;

    // Ends whatever sound plays and starts file; returns its channel, or 0 when nothing started.
    // With popup it also opens the alarm dialog (and the desktop notification) and returns without
    // waiting for it; while one is open, another popup plays its sound again but opens no second
    // dialog. note, when not empty, is one more line of the dialog's text (and of the notification).
    // lateMs is how long ago the alarm was due: the dialog's footer counts from then.
    virtual quint32 PlaySoundFile(const QString& file, bool loop, bool popup, const QString& caption,
                                  const QString& note = QString(), qint64 lateMs = 0) = 0;
    // Closes the alarm dialog and its notification, if open, as its own button does.
    virtual void closeAlarm() = 0;
    // A desktop notification that sounds nothing and opens no dialog.
    virtual void notify(const QString& text) = 0;
    // Stops the sounds of the four channel fields and sets them to 0.
    virtual void StopSound() = 0;
    // Holds or lets go on the sound that plays; a new sound or StopSound lets go of a held one.
    virtual void PauseSound(bool paused) = 0;
    // "Playing[position/length]" for a live channel, else empty.
    virtual QString GetPlayStatus(quint32 channel) = 0;
    // Asks the system to power off and returns at once; done runs later, on this thread, with how the
    // request ended. done is never run from inside this call.
    virtual void ShutdownSystem(quint32 flags, std::function<void(PowerOffResult result)> done) = 0;
};
