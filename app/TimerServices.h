#pragma once

#include "countdown/CountdownServices.h"

#include <functional>

class SoundPlayer;
class TNotifier;

// One timer's countdown's outside effects on the real system: its sound player, its notifier and
// logind's power-off. Tests may replace the power-off request.
class TimerServices : public ICountdownServices
{
public:
    using PowerOff = std::function<void(std::function<void(PowerOffResult)> done)>;

    TimerServices(SoundPlayer& player, TNotifier& notifier);

    void setPowerOffForTesting(PowerOff powerOff) { m_powerOff = std::move(powerOff); }

    void playOpeningSound(const QString& file, bool background) override;
    void playAlarm(const QString& file, bool loop, bool waits) override;
    void alarmAcknowledged() override;
    void StopSound() override;
    void PauseSound(bool paused) override;
    void notify(const QString& text) override;
    void ShutdownSystem(std::function<void(PowerOffResult result)> done) override;

private:
    SoundPlayer& m_player;
    TNotifier& m_notifier;
    PowerOff m_powerOff;
};
