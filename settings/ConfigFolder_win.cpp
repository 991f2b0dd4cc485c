#include "settings/SettingsFile.h"

#include <QDir>

namespace settings {

QString userConfigFolder()
{
    // Settings follow the user from machine to machine: the roaming folder, as Windows programs keep them.
    QString config = qEnvironmentVariable("APPDATA");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/AppData/Roaming");
    return QDir::toNativeSeparators(QDir::cleanPath(config) + QStringLiteral("/brevimo/"));
}

} // namespace settings
