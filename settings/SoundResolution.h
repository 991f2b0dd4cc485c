#pragma once

#include <QString>

// The default sound file names: the fallback of resolution and the values that the settings file
// writes for the three sounds. "start.wav", "alarm.wav" and "back.wav" at every start; only an
// accepted change in the options dialog alters them, until the program ends.
extern QString DefaultStartFile;
extern QString DefaultAlarmFile;
extern QString DefaultBackFile;

// Turns a configured sound name into the file to play. An empty directory part means the program's
// folder (AppPath); a relative one is taken below AppPath too, never below the current directory.
// When the named file does not exist, the result is the fallback name in the same folder, joined as
// text and not tested; a fallback that is a full path of its own is used as it stands. The fallback
// is read at the moment of the call.
// The folder a sound name points into, with its trailing separator: its directory part, taken below
// AppPath when it is empty or relative.
QString soundFolder(const QString& name);

QString resolveSoundName(const QString& name, const QString& fallback);

QString ResolveStartSound(const QString& name);
QString ResolveAlarmSound(const QString& name);
QString ResolveBackSound(const QString& name);

// Whether path names something that can be played: an existing entry that is not a directory; a
// link counts when its target is no directory and can be read.
bool soundFileExists(const QString& path);
