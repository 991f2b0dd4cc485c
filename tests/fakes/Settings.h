#pragma once

#include "common/AppPaths.h"
#include "common/QuickTask.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>

// A program folder of the test's own, with a settings file that the test writes and the Settings
// object that reads it, as the program's settings are read.
class TestSettings
{
public:
    TestSettings() : settings(AppPaths::inFolder(dir.path())) {}

    const AppPaths& paths() const { return settings.paths(); }
    // A file of the program's folder.
    QString file(const QString& name) const { return settings.paths().AppPath + name; }

    // Writes the settings file with these sounds and tasks, in this order, and the alarm's defaults
    // when given, and reads it.
    bool write(const TQuickTaskList& tasks, const SoundSettings& sounds = defaultSounds(),
               const AlarmSettings* alarm = nullptr)
    {
        QFile ini(file(QStringLiteral("brevimo.ini")));
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        QByteArray text = "[Sound]\n";
        text += "Start=" + sounds.SoundStart.toUtf8() + "\n";
        text += "Alarm=" + sounds.SoundAlarm.toUtf8() + "\n";
        text += "Back=" + sounds.SoundBack.toUtf8() + "\n";
        text += QByteArray("PlayBG=") + (sounds.SoundPlayBG ? "-1" : "0") + "\n";
        text += "Warn=" + sounds.SoundWarn.toUtf8() + "\n[Tasks]\n";
        for (qsizetype i = 0; i < tasks.size(); ++i)
            text += "Task_" + QByteArray::number(i) + "=" + settings::formatTask(tasks[i]).toUtf8() + "\n";
        if (alarm)
            text += "[Alarm]\nSnooze=" + QByteArray::number(alarm->SnoozeMinutes) +
                    "\nWarnBefore=" + QByteArray::number(alarm->WarnMinutes) +
                    "\nVolume=" + QByteArray::number(alarm->Volume) + "\nFadeIn=" + QByteArray::number(alarm->FadeIn) +
                    "\nStopAfter=" + QByteArray::number(alarm->StopAfter) + "\n";
        if (ini.write(text) != text.size())
            return false;
        ini.close();
        settings.LoadINI();
        return true;
    }
    static SoundSettings defaultSounds()
    {
        return {QStringLiteral("start.wav"), QStringLiteral("alarm.wav"), QStringLiteral("back.wav"), false,
                QStringLiteral("warn.wav")};
    }

    QTemporaryDir dir;
    Settings settings;
};
