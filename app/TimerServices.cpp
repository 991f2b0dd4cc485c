/*
 * Hands requests on to what carries them out: sounds go to the player, messages to the notifier,
 * and commands and power-off to two callables set in the constructor.
 */
#include "app/TimerServices.h"

#include "common/ProgramTitle.h"
#include "desktop/Notifier.h"
#include "sound/SoundPlayer.h"
#include "system/CommandLauncher.h"
#include "system/Shutdown.h"

#include <QGuiApplication>

// The leading :: picks the free function; inside the class the plain name means the member
// ShutdownSystem().
TimerServices::TimerServices(SoundPlayer& player, TNotifier& notifier)
    : m_player(player), m_notifier(notifier), m_powerOff(&::ShutdownSystem), m_launch(&launchDetached)
{
}

void TimerServices::playOpeningSound(const QString& file, bool background)
{
    m_player.playOpeningSound(file, background);
}

void TimerServices::playAlarm(const QString& file, bool loop, bool waits, AlarmLoudness loudness)
{
    m_player.playAlarm(file, loop, waits, loudness);
}

void TimerServices::alarmAcknowledged()
{
    m_player.alarmAcknowledged();
}

void TimerServices::silenceAlarm()
{
    m_player.silenceAlarm();
}

void TimerServices::playWarning(const QString& file, int volume)
{
    m_player.playWarning(file, volume);
}

void TimerServices::warn(const QString& title, const QString& text)
{
    // An empty title is replaced by the program's, the one notify() uses for its messages.
    m_notifier.notify(title.isEmpty() ? programTitle() : title, text);
}

QString TimerServices::runCommand(const QStringList& words, const QString& folder)
{
    return m_launch(words, folder);
}

void TimerServices::StopSound()
{
    m_player.StopSound();
}

void TimerServices::PauseSound(bool paused)
{
    m_player.PauseSound(paused);
}

void TimerServices::notify(const QString& text)
{
    m_notifier.notify(programTitle(), text);
}

void TimerServices::ShutdownSystem(std::function<void(PowerOffResult result)> done)
{
    // Nothing is returned here: the result comes through done, which is handed over and not used
    // again.
    m_powerOff(std::move(done));
}
