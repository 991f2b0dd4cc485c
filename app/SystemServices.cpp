/*
 * Passes the countdown's requests on to the sound player, the notifier and a replaceable power-off
 * function. It keeps no playback state, and results come back unchanged.
 */
#include "app/SystemServices.h"

#include "desktop/Notifier.h"
#include "sound/Shutdown.h"
#include "sound/SoundPlayer.h"

#include <QGuiApplication>

// The leading :: picks the global function; inside the class the plain name would find the member
// ShutdownSystem.
SystemServices::SystemServices(SoundPlayer& player, TNotifier& notifier)
    : m_player(player), m_notifier(notifier), m_powerOff(&::ShutdownSystem)
{
}

void SystemServices::notify(const QString& text)
{
    m_notifier.notify(QGuiApplication::applicationDisplayName(), text);
}

quint32 SystemServices::PlaySoundFile(const QString& file, bool loop, bool popup, const QString& caption,
                                      const QString& note, qint64 lateMs)
{
    return m_player.PlaySoundFile(file, loop, popup, caption, note, lateMs);
}

void SystemServices::closeAlarm()
{
    m_player.closeAlarm();
}

void SystemServices::StopSound()
{
    m_player.StopSound();
}

void SystemServices::PauseSound(bool paused)
{
    m_player.PauseSound(paused);
}

QString SystemServices::GetPlayStatus(quint32 channel)
{
    return m_player.GetPlayStatus(channel);
}

void SystemServices::ShutdownSystem(quint32 flags, std::function<void(PowerOffResult result)> done)
{
    // The outcome is reported through done, not returned; done is moved on, so it is empty or
    // unspecified here afterwards.
    m_powerOff(flags, std::move(done));
}
