/*
 * Keeps the settings in memory and moves them to and from the settings file through the functions
 * in settings::. A load or save stores the new values before it emits a signal, so a slot that
 * reads the object sees the new state. The file path is worked out at each call, because reading
 * and saving choose it by different rules.
 */
#include "settings/Settings.h"

#include "settings/SettingsFile.h"

#include <QFileInfo>

#include <utility>

Settings::Settings(AppPaths paths, QObject* parent) : QObject(parent), m_paths(std::move(paths)) {}

QString Settings::folder() const
{
    return QFileInfo(settings::settingsFileToRead(m_paths)).absolutePath();
}

void Settings::LoadINI()
{
    const QString fileName = settings::settingsFileToRead(m_paths);
    settings::readSettings(fileName, m_defaults, m_sounds, &m_tasks, &m_alarm);
    m_trust = settings::commandTrust(fileName);
    emit soundsChanged();
    emit tasksChanged({});
}

void Settings::reloadSounds()
{
    // readSettings writes straight into the members, so these copies are what tells a real change
    // from a reread of equal values.
    const SoundSettings before = m_sounds;
    const AlarmSettings alarmBefore = m_alarm;
    settings::readSettings(settings::settingsFileToRead(m_paths), m_defaults, m_sounds, nullptr, &m_alarm);
    if (m_sounds != before || m_alarm != alarmBefore)
        emit soundsChanged();
}

void Settings::setPlayBackground(bool on)
{
    if (m_sounds.SoundPlayBG == on)
        return;
    m_sounds.SoundPlayBG = on;
    emit soundsChanged();
}

void Settings::SaveINI(const TQuickTaskList& draft, const QList<int>& kept, const SoundSettings& sounds,
                       const DefaultSoundFiles& defaults)
{
    SaveINI(draft, kept, sounds, defaults, m_alarm);
}

void Settings::SaveINI(const TQuickTaskList& draft, const QList<int>& kept, const SoundSettings& sounds,
                       const DefaultSoundFiles& defaults, const AlarmSettings& alarm)
{
    TQuickTaskList saved = draft;
    const QString fileName = settings::settingsFileName(m_paths);
    // Throws before anything here has changed.
    const QList<int> sorted = settings::writeSettings(fileName, defaults, sounds.SoundPlayBG, saved, kept, &alarm);
    // The file is this user's now, but its mode may still let others change it.
    m_trust = settings::commandTrust(fileName);
    // Indices of the draft beyond the list are tasks added in the dialog: no countdown runs them.
    const QList<int> moved = sorted.mid(0, m_tasks.size());
    // Must follow the line that cuts moved, which needs the old list's size: with 3 saved tasks
    // and a draft of 5, moved keeps its first 3 entries.
    m_tasks = saved;
    // Compared before the assignments below, after which no difference would be left to find.
    const bool soundsChange = sounds != m_sounds || defaults != m_defaults || alarm != m_alarm;
    m_sounds = sounds;
    m_defaults = defaults;
    m_alarm = alarm;
    if (soundsChange)
        emit soundsChanged();
    emit tasksChanged(moved);
}
