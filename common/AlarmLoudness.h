#pragma once

// How an alarm's own sound is heard: its stream's volume and how it rises, never the system's mixer.
struct AlarmLoudness
{
    int volume = 100; // percent of the sound's own loudness, 0 to 100
    int fadeInMs = 0; // from silence to volume over this time; 0: at once

    friend bool operator==(const AlarmLoudness&, const AlarmLoudness&) = default;
};
