#pragma once

#include <QString>

// Where the running program lives: its folder, its file name and the name everything else is named
// after (the text domain, the settings and state files). Made once at start-up from the real path of
// the executable and passed to whoever needs it; tests make their own.
struct AppPaths
{
    QString AppPath;     // folder of the executable, with a trailing separator
    QString AppFileName; // file name of the executable, without folder
    QString AppName;     // AppFileName without its extension

    // From the executable's path. Links are followed, so an installed link in a bin folder still
    // finds the files that lie beside the real binary.
    static AppPaths forExecutable(const QString& executablePath);
    // A program named name in folder (tests); folder gets its trailing separator.
    static AppPaths inFolder(const QString& folder, const QString& name = QStringLiteral("brevimo"));

    // The folder of the catalogues: <AppPath>locale/.
    QString localeFolder() const;
    // The name to put before a message on stderr: AppName, or "brevimo" when there is none.
    QString programName() const;
};
