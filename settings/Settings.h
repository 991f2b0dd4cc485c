#pragma once

#include "common/AppPaths.h"
#include "common/QuickTask.h"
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

    friend bool operator==(const SoundSettings&, const SoundSettings&) = default;
};

// The program's settings as one object: the default sounds, the background switch and the quick
// tasks, read from and written to the settings file (see SettingsFile.h for where it lies and how it
// reads). Made once by the program and passed to every part that reads a setting; tests make their
// own. GUI thread only.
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
    // QuickTaskList: the quick tasks in the order of the window's list box.
    const TQuickTaskList& tasks() const { return m_tasks; }
    // The sound names resolved as the defaults stand now.
    SoundResolution resolution() const { return SoundResolution(m_paths.AppPath, m_defaults); }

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

signals:
    // The sounds, the default files or the switch changed.
    void soundsChanged();
    // The task list was replaced. moved holds, for each index of the list before, the index now (-1:
    // removed); empty after a load, which no running countdown can follow.
    void tasksChanged(const QList<int>& moved);

private:
    AppPaths m_paths;
    SoundSettings m_sounds;
    DefaultSoundFiles m_defaults;
    TQuickTaskList m_tasks;
};
