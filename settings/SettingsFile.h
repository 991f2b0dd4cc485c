#pragma once

#include "common/AppPaths.h"
#include "common/QuickTask.h"
#include "settings/Settings.h"

#include <QStringList>

// Reading and writing the settings file: the default sounds, the background switch and the quick
// tasks. The file lies beside the executable and is named after it, with ".ini". Settings is the
// program's way in; these are its parts, which tests and the fuzzer also use.
namespace settings {

// Where a save writes the settings. A file beside the executable, <AppPath><AppName>.ini, that exists
// already is always the one, also in a folder the user cannot write. Otherwise a copy whose folder
// the user can write (a portable one) keeps them beside the executable, and an installed copy keeps
// the same file name in $XDG_CONFIG_HOME/brevimo/ (by default ~/.config/brevimo/). Worked out afresh
// at each save; finding out whether the folder can be written makes (and removes) a file in it.
QString settingsFileName(const AppPaths& paths);
// Where a load reads the settings: the existing file beside the executable, else the one in the
// user's configuration folder (which may be missing). Creates nothing.
QString settingsFileToRead(const AppPaths& paths);

// The program's folder among the user's configuration, with a trailing separator: on Linux
// $XDG_CONFIG_HOME/brevimo/, by default ~/.config/brevimo/; on Windows %APPDATA%\brevimo\ (the
// roaming application data). Creates nothing.
QString userConfigFolder();

// Whether the current user can create files in folder (tried, not guessed from permission bits).
bool folderWritable(const QString& folder);

// Reads the file fileName into sounds and, when given, into tasks; a sound the file lacks is its
// default file. A missing file gives the defaults and the two built-in tasks; nothing is written.
// Entries that exist already keep the fields that a short task line leaves out.
void readSettings(const QString& fileName, const DefaultSoundFiles& defaults, SoundSettings& sounds,
                  TQuickTaskList* tasks);

// Writes the settings file fileName atomically (see IniFile::save): the default files for the three
// sounds, the switch, and the tasks at the indices in kept, sorted by caption (tasks of the same
// caption keep their order); then tasks holds just those, in that order. Returns where each task
// went: for each index before the call, its index now, or -1 when it was left out. On failure tasks
// are unchanged and AppError "Unable to write to <file>" is thrown.
QList<int> writeSettings(const QString& fileName, const DefaultSoundFiles& defaults, bool playBackground,
                         TQuickTaskList& tasks, const QList<int>& kept);

// The integer rule of task times: a whole decimal or hexadecimal ($, x, 0x) number with an optional
// sign, else the digits read before the first character that does not fit, without the sign.
// Values beyond the 32-bit range are clamped to it.
qint32 parseTaskTime(const QString& field);

// The flag rule: "True"/"False" in any case, or a number (non-zero is true). Anything else leaves
// flag unchanged.
void applyFlag(const QString& text, bool& flag);

// Splits a task value into its fields and assigns those present to task.
void parseTask(const QString& value, TQuickTaskInfo& task);
// The value of a task as the file holds it.
QString formatTask(const TQuickTaskInfo& task);

} // namespace settings
