#pragma once

#include <QString>

// The default sound file names: the fallback of resolution and the values that the settings file
// writes for the four sounds. "start.wav", "alarm.wav", "back.wav" and "warn.wav" at every start;
// only an accepted change in the options dialog alters them, until the program ends.
struct DefaultSoundFiles
{
    QString DefaultStartFile = QStringLiteral("start.wav");
    QString DefaultAlarmFile = QStringLiteral("alarm.wav");
    QString DefaultBackFile = QStringLiteral("back.wav");
    QString DefaultWarnFile = QStringLiteral("warn.wav");

    friend bool operator==(const DefaultSoundFiles&, const DefaultSoundFiles&) = default;
};

// Turns a configured sound name into the file to play, against the program's folder and the default
// files of the moment it was made (Settings::resolution() makes one when a sound is due).
//
// An empty directory part means the program's folder (AppPath); a relative one is taken below AppPath
// too, never below the current directory. When the named file does not exist, the result is the
// fallback name in the same folder, joined as text and not tested; a fallback that is a full path of
// its own is used as it stands.
class SoundResolution
{
public:
    SoundResolution(QString appPath, DefaultSoundFiles defaults);

    QString ResolveStartSound(const QString& name) const;
    QString ResolveAlarmSound(const QString& name) const;
    QString ResolveBackSound(const QString& name) const;
    QString ResolveWarnSound(const QString& name) const;

    // The folder a sound name points into, with its trailing separator: its directory part, taken
    // below AppPath when it is empty or relative.
    QString soundFolder(const QString& name) const;
    // The file that name itself points to, with no fallback: its folder as soundFolder() gives it and
    // its file part, expanded. A name without a file part gives the folder, which is no sound file.
    QString ownSoundFile(const QString& name) const;
    // The name to store for a file that the user chose (a full path): the path below AppPath when the
    // file lies in the program's folder or under it, so that the settings move with the program; the
    // full path otherwise. The folder is compared as the platform compares file names: /opt/BRV/ is
    // not /opt/brv/ on a POSIX file system.
    QString soundNameForChosenFile(const QString& path) const;

    const QString& appPath() const { return m_appPath; }
    const DefaultSoundFiles& defaults() const { return m_defaults; }

private:
    QString m_appPath;
    DefaultSoundFiles m_defaults;
};

// resolveSoundName(appPath, name, fallback) is what each Resolve* does with its own fallback.
QString resolveSoundName(const QString& appPath, const QString& name, const QString& fallback);

// Whether path names something that can be played: an existing entry that is not a directory; a
// link counts when its target is no directory and can be read.
bool soundFileExists(const QString& path);
