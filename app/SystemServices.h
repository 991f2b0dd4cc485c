/*
 * Lets the countdown act on the outside world through one interface, so that it needs to know
 * neither the player nor the notifier. Power-off goes through a stored function, which can be
 * exchanged after construction.
 */
#pragma once

#include "countdown/CountdownServices.h"

#include <cstdint>
#include <functional>

class SoundPlayer;
class TNotifier;

// The countdown's outside effects on the real system: the sound player and logind's power-off. Tests
// may replace the power-off request.
class SystemServices : public ICountdownServices
{
public:
    using PowerOff = std::function<void(std::uint32_t flags, std::function<void(PowerOffResult)> done)>;

    SystemServices(SoundPlayer& player, TNotifier& notifier);

    // Takes effect from the next ShutdownSystem() call. An empty function would make that call
    // throw std::bad_function_call.
    void setPowerOffForTesting(PowerOff powerOff) { m_powerOff = std::move(powerOff); }

    quint32 PlaySoundFile(const QString& file, bool loop, bool popup, const QString& caption, const QString& note,
                          qint64 lateMs) override;
    void closeAlarm() override;
    void notify(const QString& text) override;
    void StopSound() override;
    void PauseSound(bool paused) override;
    QString GetPlayStatus(quint32 channel) override;
    void ShutdownSystem(quint32 flags, std::function<void(PowerOffResult result)> done) override;

private:
    // Both are borrowed and must outlive this object; Timer declares them before its services for
    // that reason.
    SoundPlayer& m_player;
    TNotifier& m_notifier;
    PowerOff m_powerOff;
};
