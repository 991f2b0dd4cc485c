#pragma once

#include <QString>

// Where the running program lives. Set once at start-up from the real path of the executable
// (symbolic links resolved); read by sound-name resolution, the settings file and the catalogues.
extern QString AppPath;     // folder of the executable, with a trailing separator
extern QString AppFileName; // file name of the executable, without folder
extern QString AppName;     // AppFileName without its extension; the text domain

// Fills the three globals from the executable's path. Links are followed, so an installed link in
// a bin folder still finds the files that lie beside the real binary.
void initAppPaths(const QString& executablePath);
