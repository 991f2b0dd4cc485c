#pragma once

#include "sound/SoundHost.h"

#include <QStringList>

#include <functional>

// The main window's side of the sound player without windows: records the boxes and alarm dialogs
// asked for, and runs whileAlarmOpen while an alarm dialog would be open.
class FakeSoundHost : public ISoundHost
{
public:
    QStringList audioErrors;
    QStringList fatalErrors;
    QStringList alarms;
    std::function<void()> whileAlarmOpen;

    void showAudioError(const QString& text) override { audioErrors << text; }
    void showVersionErrorAndQuit(const QString& text) override { fatalErrors << text; }
    void showAlarmDialog(const QString& content) override
    {
        alarms << content;
        if (whileAlarmOpen)
            whileAlarmOpen();
    }
};
