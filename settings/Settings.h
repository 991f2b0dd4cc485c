#pragma once

#include "common/AppPaths.h"
#include "common/QuickTask.h"
#include "settings/FileTrust.h"
#include "settings/SoundResolution.h"

#include <QObject>

// The configured default sounds, as the settings file gives them; empty and false until the first
// load.
struct SoundSettings
{
    QString SoundStart;
    QString SoundAlarm;
    QString SoundBack;
    bool SoundPlayBG = false; // a countdown not started from a quick task begins with the background sound
    QString SoundWarn;        // the short sound of a warning before the end

    friend bool operator==(const SoundSettings&, const SoundSettings&) = default;
};

// What the alarm does, for every countdown that is not a quick task's, and where a task leaves it
// to the default; section "Alarm" of the settings file.
struct AlarmSettings
{
    static constexpr int kMaxMinutes = 24 * 60; // of a warning and of the sound's own end

    int SnoozeMinutes = 5; // the snooze length, 1 to 60
    int WarnMinutes = 0;   // the warning before the end; 0: none
    int Volume = 100;      // percent of the alarm sound's own loudness, 0 to 100
    int FadeIn = 0;        // seconds over which the alarm rises from silence, 0 to 60
    int StopAfter = 0;     // minutes after which the alarm's sound ends by itself; 0: never

    friend bool operator==(const AlarmSettings&, const AlarmSettings&) = default;
};

// The program's settings as one object: the default sounds, the background switch, the alarm's
// defaults and the quick tasks, read from and written to the settings file (see SettingsFile.h for
// where it lies and how it reads). Made once by the program and passed to every part that reads a
// setting; tests make their own. GUI thread only.
//
// The task list is the saved one: the options dialog edits a draft of its own, and only a confirmed
// dialog replaces the list. The background switch alone changes at once, as the dialog's box does.
class Settings : public QObject
{
    Q_OBJECT
public:
    explicit Settings(AppPaths paths, QObject* parent = nullptr);

    const AppPaths& paths() const { return m_paths; }
    const SoundSettings& sounds() const { return m_sounds; }
    const DefaultSoundFiles& defaults() const { return m_defaults; }
    const AlarmSettings& alarm() const { return m_alarm; }
    // QuickTaskList: the quick tasks in the order of the window's list box.
    const TQuickTaskList& tasks() const { return m_tasks; }
    // The sound names resolved as the defaults stand now.
    SoundResolution resolution() const { return SoundResolution(m_paths.AppPath, m_defaults); }
    // Whether the tasks' commands may run: the settings file as it was last loaded or saved, checked
    // then (settings::commandTrust). Untrusted, the commands are kept but never run.
    const settings::FileTrust& commandTrust() const { return m_trust; }
    // The folder of the settings file, where a command runs.
    QString folder() const;

    // Reads the settings file: the sounds, the switch and the tasks. A missing file gives the
    // defaults and the two built-in tasks; nothing is written.
    void LoadINI();
    // Reads the sounds and the switch again as the file has them, undoing a changed switch (the
    // options dialog's Cancel); the tasks stay, as a countdown may be running one of them.
    void reloadSounds();
    // The background switch, at once.
    void setPlayBackground(bool on);
    // The options dialog's OK: writes the settings file with draft's tasks at the indices in kept,
    // sorted by caption, and the sounds and default files given. Only once the file is written do
    // they become the settings, and tasksChanged() tells where each task of the list before went.
    // Throws AppError ("Unable to write to <file>") when the file cannot be written; then nothing
    // has changed. draft may hold more tasks than the list (those added in the dialog).
    void SaveINI(const TQuickTaskList& draft, const QList<int>& kept, const SoundSettings& sounds,
                 const DefaultSoundFiles& defaults);
    // The same with the alarm's defaults.
    void SaveINI(const TQuickTaskList& draft, const QList<int>& kept, const SoundSettings& sounds,
                 const DefaultSoundFiles& defaults, const AlarmSettings& alarm);

signals:
    // The sounds, the default files, the switch or the alarm's defaults changed.
    void soundsChanged();
    // The task list was replaced. moved holds, for each index of the list before, the index now (-1:
    // removed); empty after a load, which no running countdown can follow.
    void tasksChanged(const QList<int>& moved);

private:
    AppPaths m_paths;
    SoundSettings m_sounds;
    DefaultSoundFiles m_defaults;
    AlarmSettings m_alarm;
    TQuickTaskList m_tasks;
    settings::FileTrust m_trust{true, QString()};
};
