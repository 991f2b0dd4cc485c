#pragma once

#include <QList>

class SoundPlayer;

// The sounds of several timers in one program, which share one loudspeaker. An alarm takes the sound
// from every other timer's start and background sounds, and an alarm that begins silences the one
// that sounded before it; when the later one is acknowledged, the latest alarm still waiting sounds
// again. So no waiting alarm stays silent while no other alarm sounds, and acknowledging one alarm
// never silences another. A timer's own sounds follow its own rules (SoundPlayer).
class SoundStage
{
public:
    // The players take part from their construction to their destruction.
    void join(SoundPlayer& player);
    void leave(SoundPlayer& player);

    // player's alarm begins: the others' start and background sounds end, and the alarm sounding
    // before it falls silent, its dialog still open.
    void alarmBegins(SoundPlayer& player);
    // player's alarm was acknowledged: if it was the one sounding, the latest other one waiting
    // sounds again.
    void alarmEnds(SoundPlayer& player);
    // Whether an alarm of another player than player is sounding now.
    bool alarmSoundingBesides(const SoundPlayer& player) const;
    // Whether the audio library's failure to start has been reported since it last started: the
    // library is the program's, and one failure is one box, whatever the number of timers.
    bool& initErrorShown() { return m_initErrorShown; }

private:
    QList<SoundPlayer*> m_players;
    QList<SoundPlayer*> m_alarms; // unacknowledged, in the order they began; the last one sounds
    bool m_initErrorShown = false;
};
