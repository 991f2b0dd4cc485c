#pragma once

#include "common/QuickTask.h"

#include <QStringList>

#include <functional>

// Reading and writing the settings file: the default sounds, the background switch and the quick
// tasks. The file lies beside the executable and is named after it, with ".ini".
namespace settings {

// Receives the captions of the loaded tasks, in list order, to refill the main window's list box.
using FillTaskList = std::function<void(const QStringList& captions)>;

// Where a save writes the settings. A file beside the executable, <AppPath><AppName>.ini, that exists
// already is always the one, also in a folder the user cannot write. Otherwise a copy whose folder
// the user can write (a portable one) keeps them beside the executable, and an installed copy keeps
// the same file name in $XDG_CONFIG_HOME/brevimo/ (by default ~/.config/brevimo/). Worked out afresh
// at each save; finding out whether the folder can be written makes (and removes) a file in it.
QString settingsFileName();
// Where a load reads the settings: the existing file beside the executable, else the one in the
// user's configuration folder (which may be missing). Creates nothing.
QString settingsFileToRead();

// The program's folder among the user's configuration, with a trailing separator: on Linux
// $XDG_CONFIG_HOME/brevimo/, by default ~/.config/brevimo/; on Windows %APPDATA%\brevimo\ (the
// roaming application data). Creates nothing.
QString userConfigFolder();

// Whether the current user can create files in folder (tried, not guessed from permission bits).
bool folderWritable(const QString& folder);

// Reads the file into the sound settings and into tasks. A missing file gives the defaults and the
// two built-in tasks; nothing is written. Entries that exist already keep the fields that a short
// task line leaves out.
void LoadINI(TQuickTaskList& tasks, const FillTaskList& fillTaskList);

// Writes the settings file atomically (see IniFile::save) with the tasks at the indices in kept,
// sorted by caption (tasks of the same caption keep their order); then tasks holds just those, in
// that order. Returns where each task went: for each index before the call, its index now, or -1
// when it was left out. On failure tasks are unchanged and AppError "Unable to write to <file>" is
// thrown.
QList<int> SaveINI(TQuickTaskList& tasks, const QList<int>& kept);
// The same, keeping every task.
void SaveINI(TQuickTaskList& tasks);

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
