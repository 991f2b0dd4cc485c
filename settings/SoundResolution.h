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

// The file that name itself points to, with no fallback: its folder as soundFolder() gives it and its
// file part, expanded. A name without a file part gives the folder, which is no sound file.
QString ownSoundFile(const QString& name);

// The name to store for a file that the user chose (a full path): the path below AppPath when the
// file lies in the program's folder or under it, so that the settings move with the program; the
// full path otherwise. The folder is compared as the platform compares file names: /opt/BRV/ is not
// /opt/brv/ on a POSIX file system.
QString soundNameForChosenFile(const QString& path);

// Whether path names something that can be played: an existing entry that is not a directory; a
// link counts when its target is no directory and can be read.
bool soundFileExists(const QString& path);
