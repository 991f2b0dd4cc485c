#include "app/platform/ExecutablePath.h"

#include <QFile>

QString executablePath()
{
    // The kernel's link to the binary: a start through a link in a bin folder still names the real file.
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}
