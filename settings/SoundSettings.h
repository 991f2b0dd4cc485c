#pragma once

#include <QString>

// The configured default sounds, as the settings file gives them; empty and false until the first
// load. Read by the countdown when a sound is due, shown and set by the options dialog.
extern QString SoundStart;
extern QString SoundAlarm;
extern QString SoundBack;
extern bool SoundPlayBG; // a countdown not started from a quick task begins with the background sound
