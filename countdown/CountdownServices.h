#pragma once

#include <QString>
#include <QTime>

// The outside effects that the countdown asks for: sound, power-off and the time of day.
class ICountdownServices
{
public:
    virtual ~ICountdownServices() = default;

    // Ends whatever sound plays and starts file; returns its channel, or 0 when nothing started.
    // With popup it also shows the alarm dialog and returns only when that is closed; ticks go on
    // meanwhile.
    virtual quint32 PlaySoundFile(const QString& file, bool loop, bool popup, const QString& caption) = 0;
    // Stops the sounds of the four channel fields and sets them to 0.
    virtual void StopSound() = 0;
    // "Playing[position/length]" for a live channel, else empty.
    virtual QString GetPlayStatus(quint32 channel) = 0;
    // Asks the system to power off; true when the request was accepted.
    virtual bool ShutdownSystem(quint32 flags) = 0;

    virtual QTime currentTime() const = 0;
};
