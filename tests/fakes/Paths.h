#pragma once

#include <QDir>
#include <QString>

// Paths in fixtures as the program forms them on each platform: folders end in the platform's
// separator ("/" here, "\" on Windows, as AppPath does), full paths start at the platform's root.

// A path written with "/", in the platform's separators.
inline QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A folder as AppPath holds one: the platform's separators, one at the end.
inline QString folderPath(const QString& folder)
{
    QString path = nativePath(folder);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}

// A full path that need not exist, written as on POSIX: "/opt/brevimo/" is "C:\opt\brevimo\" on
// Windows, where a path that starts at "\" is still below the program's folder.
inline QString fullPath(const QString& posixPath)
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:") + nativePath(posixPath);
#else
    return posixPath;
#endif
}
