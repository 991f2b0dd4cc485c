/*
 * Builds the user's settings folder path without creating it.
 */
#include "settings/SettingsFile.h"

#include <QDir>

namespace settings {

QString userConfigFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value would shift with the working directory.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/brevimo/");
}

} // namespace settings
