#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Whole-file helpers for fixtures.
inline bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

// The file's bytes; empty when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Empty files under the default sound names in folder: the sounds exist, and the fake audio library
// plays them.
inline bool writeDefaultSounds(const QString& folder)
{
    for (const char* name : {"start.wav", "alarm.wav", "back.wav"})
        if (!writeFile(folder + QLatin1Char('/') + QLatin1String(name), QByteArray()))
            return false;
    return true;
}
