#include "settings/Settings.h"

#include "settings/SettingsFile.h"

#include <utility>

Settings::Settings(AppPaths paths, QObject* parent) : QObject(parent), m_paths(std::move(paths)) {}

void Settings::LoadINI()
{
    settings::readSettings(settings::settingsFileToRead(m_paths), m_defaults, m_sounds, &m_tasks);
    emit soundsChanged();
    emit tasksChanged({});
}

void Settings::reloadSounds()
{
    const SoundSettings before = m_sounds;
    settings::readSettings(settings::settingsFileToRead(m_paths), m_defaults, m_sounds, nullptr);
    if (m_sounds != before)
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
    TQuickTaskList saved = draft;
    // Throws before anything here has changed.
    const QList<int> sorted =
        settings::writeSettings(settings::settingsFileName(m_paths), defaults, sounds.SoundPlayBG, saved, kept);
    // Indices of the draft beyond the list are tasks added in the dialog: no countdown runs them.
    const QList<int> moved = sorted.mid(0, m_tasks.size());
    m_tasks = saved;
    const bool soundsChange = sounds != m_sounds || defaults != m_defaults;
    m_sounds = sounds;
    m_defaults = defaults;
    if (soundsChange)
        emit soundsChanged();
    emit tasksChanged(moved);
}
