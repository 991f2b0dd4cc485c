/*
 * Turns stored sound names into paths to play, and chosen paths into names to store. A name is
 * split after its last separator, and a folder without a root is put below AppPath, which is
 * joined as text and so has to end with a separator.
 */
#include "settings/SoundResolution.h"

#include "common/AppPaths.h"
#include "settings/PathSyntax.h"

#include <QFileInfo>

QString DefaultStartFile = QStringLiteral("start.wav");
QString DefaultAlarmFile = QStringLiteral("alarm.wav");
QString DefaultBackFile = QStringLiteral("back.wav");

bool soundFileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return false;
    // A broken link has already failed exists(); this asks that the target can be read too.
    return !info.isSymLink() || info.isReadable();
}

QString soundFolder(const QString& name)
{
    const QString dir = pathsyntax::directoryPart(name);
    return pathsyntax::hasDrivePart(dir) ? dir : AppPath + dir;
}

QString ownSoundFile(const QString& name)
{
    const QString file = name.mid(pathsyntax::directoryPart(name).size());
    return pathsyntax::expand(soundFolder(name) + file, AppPath);
}

QString resolveSoundName(const QString& name, const QString& fallback)
{
    // A relative folder is the program's folder too, for the fallback as well as for the name.
    const QString dir = soundFolder(name);
    const QString file = name.mid(pathsyntax::directoryPart(name).size());
    // A default that is a full path of its own stands for itself, whatever folder the name gave.
    const QString fallbackPath = pathsyntax::hasDrivePart(fallback) ? fallback : dir + fallback;
    // A name such as "bells/" has no file part, so the fallback in that folder is tested instead.
    const QString candidate = pathsyntax::expand(file.isEmpty() ? fallbackPath : dir + file, AppPath);
    if (soundFileExists(candidate))
        return candidate;
    return fallbackPath;
}

QString soundNameForChosenFile(const QString& path)
{
    // Comparing text is enough because AppPath ends with a separator: with /opt/brv/, the file
    // /opt/brv/a/b.wav is stored as a/b.wav.
    if (!AppPath.isEmpty() && path.startsWith(AppPath, pathsyntax::fileNameCase()))
        return path.mid(AppPath.size());
    return path;
}

QString ResolveStartSound(const QString& name)
{
    return resolveSoundName(name, DefaultStartFile);
}

QString ResolveAlarmSound(const QString& name)
{
    return resolveSoundName(name, DefaultAlarmFile);
}

QString ResolveBackSound(const QString& name)
{
    return resolveSoundName(name, DefaultBackFile);
}
