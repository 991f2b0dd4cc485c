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
    return !info.isSymLink() || info.isReadable();
}

QString resolveSoundName(const QString& name, const QString& fallback)
{
    qsizetype split = name.size();
    while (split > 0 && !pathsyntax::endsDirectoryPart(name.at(split - 1)))
        --split;
    QString dir = name.left(split);
    QString file = name.mid(split);
    if (dir.isEmpty())
        dir = AppPath;
    if (file.isEmpty())
        file = fallback;
    const QString candidate = pathsyntax::expand(dir + file, AppPath);
    if (soundFileExists(candidate))
        return candidate;
    return dir + fallback;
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
