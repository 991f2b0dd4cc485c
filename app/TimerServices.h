#pragma once

#include "countdown/CountdownServices.h"

#include <functional>

class SoundPlayer;
class TNotifier;

// One timer's countdown's outside effects on the real system: its sound player, its notifier,
// logind's power-off and the launcher of commands. Tests may replace the power-off request and the
// launcher.
class TimerServices : public ICountdownServices
{
public:
    using PowerOff = std::function<void(std::function<void(PowerOffResult)> done)>;
    using Launch = std::function<QString(const QStringList& words, const QString& folder)>;

    TimerServices(SoundPlayer& player, TNotifier& notifier);

    void setPowerOffForTesting(PowerOff powerOff) { m_powerOff = std::move(powerOff); }
    void setLaunchForTesting(Launch launch) { m_launch = std::move(launch); }

    void playOpeningSound(const QString& file, bool background) override;
    void playAlarm(const QString& file, bool loop, bool waits, AlarmLoudness loudness) override;
    void alarmAcknowledged() override;
    void silenceAlarm() override;
    void playWarning(const QString& file, int volume) override;
    void warn(const QString& title, const QString& text) override;
    QString runCommand(const QStringList& words, const QString& folder) override;
    void StopSound() override;
    void PauseSound(bool paused) override;
    void notify(const QString& text) override;
    void ShutdownSystem(std::function<void(PowerOffResult result)> done) override;

private:
    SoundPlayer& m_player;
    TNotifier& m_notifier;
    PowerOff m_powerOff;
    Launch m_launch;
};
