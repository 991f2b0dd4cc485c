/*
 * Works out the program's folder and names from the path of its executable, and builds from them
 * the catalogue folder and the name used in messages.
 */
#include "common/AppPaths.h"

#include <QDir>
#include <QFileInfo>

AppPaths AppPaths::forExecutable(const QString& executablePath)
{
    QFileInfo info(executablePath);
    // Empty when no such file exists; the path as given is then used.
    const QString real = info.canonicalFilePath();
    if (!real.isEmpty())
        info = QFileInfo(real);
    AppPaths paths = inFolder(info.absolutePath());
    paths.AppFileName = info.fileName();
    const qsizetype dot = paths.AppFileName.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 begins a hidden file's name, not an extension: brevimo.bin gives
    // brevimo, .brevimo stays whole.
    paths.AppName = dot > 0 ? paths.AppFileName.left(dot) : paths.AppFileName;
    return paths;
}

AppPaths AppPaths::inFolder(const QString& folder, const QString& name)
{
    AppPaths paths;
    paths.AppPath = QDir::toNativeSeparators(folder);
    if (!paths.AppPath.endsWith(QDir::separator()))
        paths.AppPath += QDir::separator();
    paths.AppName = name;
    paths.AppFileName = name;
    return paths;
}

QString AppPaths::localeFolder() const
{
    return AppPath + QStringLiteral("locale/");
}

QString AppPaths::programName() const
{
    return AppName.isEmpty() ? QStringLiteral("brevimo") : AppName;
}
