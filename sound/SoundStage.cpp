/*
 * Keeps the open alarms in starting order and tells the players when to fall silent or sound
 * again.
 */
#include "sound/SoundStage.h"

#include "sound/SoundPlayer.h"

void SoundStage::join(SoundPlayer& player)
{
    if (!m_players.contains(&player))
        m_players << &player;
}

void SoundStage::leave(SoundPlayer& player)
{
    m_players.removeAll(&player);
    alarmEnds(player);
}

void SoundStage::alarmBegins(SoundPlayer& player)
{
    for (SoundPlayer* other : std::as_const(m_players))
        if (other != &player)
            other->yieldTo();
    // An alarm that begins again moves to the end, listed once.
    m_alarms.removeAll(&player);
    m_alarms << &player;
}

void SoundStage::alarmEnds(SoundPlayer& player)
{
    // Read before the removal, which may change the last entry.
    const bool sounding = !m_alarms.isEmpty() && m_alarms.constLast() == &player;
    if (!m_alarms.removeAll(&player) || !sounding || m_alarms.isEmpty())
        return;
    m_alarms.constLast()->soundAlarmAgain();
}

bool SoundStage::alarmSoundingBesides(const SoundPlayer& player) const
{
    return !m_alarms.isEmpty() && m_alarms.constLast() != &player;
}
