#pragma once

#include "common/AppPaths.h"
#include "common/QuickTask.h"
#include "settings/Settings.h"

#include <QStringList>

class IniFile;

// Reading and writing the settings file: the default sounds, the background switch, the alarm's
// defaults and the quick tasks. The file lies beside the executable and is named after it, with
// ".ini". Settings is the program's way in; these are its parts, which tests and the fuzzer also use.
//
// Section "Sound" holds the default sounds ("Start", "Alarm", "Back", "Warn") and "PlayBG"; section
// "Alarm" the alarm's defaults: "Snooze" (minutes), "WarnBefore" (minutes), "Volume" (percent),
// "FadeIn" (seconds) and "StopAfter" (minutes), each read as a whole number and brought into its
// range, a key that is missing or no number leaving the default. Section "Tasks" holds one value per
// task: the seven fields Caption|Time|Sound|Loop|Popup|Back|PlayBG, then, only for a task that sets
// one of them, Warn|Volume|FadeIn|StopAfter|Command (an empty Volume, FadeIn or StopAfter is the
// default). A reader that knows seven fields ignores the rest; the command is the last field and
// takes the rest of the value, "|" included. A value of seven fields or fewer gives the defaults of
// the later five.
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
                  TQuickTaskList* tasks, AlarmSettings* alarm = nullptr);

// Writes the settings file fileName atomically (see IniFile::save): the default files for the four
// sounds, the switch, the alarm's defaults when given (else the section stays as the file has it;
// the warning sound and the alarm's defaults are written only where the file has them already or
// they differ from their defaults),
// and the tasks at the indices in kept, sorted by caption (tasks of the same caption keep their
// order); then tasks holds just those, in that order. Returns where each task went: for each index
// before the call, its index now, or -1 when it was left out. Sections and keys that the program does
// not know stay. On failure tasks are unchanged and AppError "Unable to write to <file>" is thrown.
QList<int> writeSettings(const QString& fileName, const DefaultSoundFiles& defaults, bool playBackground,
                         TQuickTaskList& tasks, const QList<int>& kept, const AlarmSettings* alarm = nullptr);

// The alarm's defaults as section "Alarm" of ini has them, each brought into its range; a key that
// is missing or no number gives the default.
AlarmSettings readAlarmSettings(const IniFile& ini);
// Writes them to ini, each key only where the file has it already or the value is not the default.
void writeAlarmSettings(IniFile& ini, const AlarmSettings& alarm);

// The integer rule of task times: a whole decimal or hexadecimal ($, x, 0x) number with an optional
// sign, else the digits read before the first character that does not fit, without the sign.
// Values beyond the 32-bit range are clamped to it.
qint32 parseTaskTime(const QString& field);

// The flag rule: "True"/"False" in any case, or a number (non-zero is true). Anything else leaves
// flag unchanged.
void applyFlag(const QString& text, bool& flag);

// Splits a task value into its fields and assigns those present to task; a value without the later
// five fields gives their defaults.
void parseTask(const QString& value, TQuickTaskInfo& task);
// The value of a task as the file holds it.
QString formatTask(const TQuickTaskInfo& task);

} // namespace settings
