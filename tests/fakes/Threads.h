#pragma once

#include "fakes/Files.h"

#include <QDir>

// Whether this process runs a thread whose name begins with prefix (Linux: /proc/self/task).
// SDL names its audio threads "SDLAudioP<device>"; one wakes for every buffer while it exists.
inline bool threadRuns(const QByteArray& prefix)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (readFile(tasks.filePath(task + QStringLiteral("/comm"))).startsWith(prefix))
            return true;
    return false;
}
