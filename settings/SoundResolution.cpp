/*
 * Builds a sound's path by joining a folder and a file name as text, then tests whether that file
 * exists. Names without a root are placed below the program's folder, and soundNameForChosenFile
 * does the reverse by cutting that folder off. The joins add no separator, so the program's folder
 * has to end with one.
 */
#include "settings/SoundResolution.h"

#include "settings/PathSyntax.h"

#include <QFileInfo>

#include <utility>

bool soundFileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return false;
    return !info.isSymLink() || info.isReadable();
}

namespace {

QString folderOf(const QString& appPath, const QString& name)
{
    const QString dir = pathsyntax::directoryPart(name);
    // With appPath "/opt/brv/", "bells/ding.wav" gives "/opt/brv/bells/" and "ding.wav" gives
    // "/opt/brv/".
    return pathsyntax::hasDrivePart(dir) ? dir : appPath + dir;
}

} // namespace

QString resolveSoundName(const QString& appPath, const QString& name, const QString& fallback)
{
    // A relative folder is the program's folder too, for the fallback as well as for the name.
    const QString dir = folderOf(appPath, name);
    const QString file = name.mid(pathsyntax::directoryPart(name).size());
    // A default that is a full path of its own stands for itself, whatever folder the name gave.
    const QString fallbackPath = pathsyntax::hasDrivePart(fallback) ? fallback : dir + fallback;
    // A name that is just a folder, such as "bells/", goes straight to the fallback in that
    // folder. A candidate that exists is returned expanded, the fallback as it was joined.
    const QString candidate = pathsyntax::expand(file.isEmpty() ? fallbackPath : dir + file, appPath);
    if (soundFileExists(candidate))
        return candidate;
    return fallbackPath;
}

SoundResolution::SoundResolution(QString appPath, DefaultSoundFiles defaults)
    : m_appPath(std::move(appPath)), m_defaults(std::move(defaults))
{
}

QString SoundResolution::soundFolder(const QString& name) const
{
    return folderOf(m_appPath, name);
}

QString SoundResolution::ownSoundFile(const QString& name) const
{
    const QString file = name.mid(pathsyntax::directoryPart(name).size());
    return pathsyntax::expand(soundFolder(name) + file, m_appPath);
}

QString SoundResolution::soundNameForChosenFile(const QString& path) const
{
    // The separator at the end of the program's folder keeps a neighbour out: "/opt/brv2/a.wav"
    // does not start with "/opt/brv/", while "/opt/brv/bells/a.wav" becomes "bells/a.wav", which
    // folderOf puts back below the folder.
    if (!m_appPath.isEmpty() && path.startsWith(m_appPath, pathsyntax::fileNameCase()))
        return path.mid(m_appPath.size());
    return path;
}

QString SoundResolution::ResolveStartSound(const QString& name) const
{
    return resolveSoundName(m_appPath, name, m_defaults.DefaultStartFile);
}

QString SoundResolution::ResolveAlarmSound(const QString& name) const
{
    return resolveSoundName(m_appPath, name, m_defaults.DefaultAlarmFile);
}

QString SoundResolution::ResolveBackSound(const QString& name) const
{
    return resolveSoundName(m_appPath, name, m_defaults.DefaultBackFile);
}

QString SoundResolution::ResolveWarnSound(const QString& name) const
{
    return resolveSoundName(m_appPath, name, m_defaults.DefaultWarnFile);
}
