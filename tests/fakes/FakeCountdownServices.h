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
    };

    QList<Play> plays;
    QList<quint32> shutdowns;
    int stopCount = 0;
    quint32 nextChannel = 100;
    QTime now = QTime(13, 14, 15);
    // Runs inside PlaySoundFile, as the ticks that a modal alarm dialog lets through would.
    std::function<void(const Play&)> duringPlay;

    quint32 PlaySoundFile(const QString& file, bool loop, bool popup, const QString& caption) override
    {
        plays.append({file, loop, popup, caption});
        if (duringPlay)
            duringPlay(plays.last());
        return nextChannel++;
    }
    void StopSound() override { ++stopCount; }
    QString GetPlayStatus(quint32 channel) override
    {
        return channel == 0 ? QString() : QStringLiteral("status %1").arg(channel);
    }
    bool ShutdownSystem(quint32 flags) override
    {
        shutdowns.append(flags);
        return false;
    }
    QTime currentTime() const override { return now; }
};
