#pragma once

#include "sound/SoundHost.h"

#include <QStringList>

#include <functional>
#include <utility>

// The main window's side of the sound player without windows: records the boxes and alarm dialogs
// asked for. An alarm dialog runs whileAlarmOpen and is then closed at once, unless keepAlarmOpen:
// then it stays open until closeAlarmDialog() or answerAlarm().
class FakeSoundHost : public ISoundHost
{
public:
    QStringList audioErrors;
    QStringList fatalErrors;
    QStringList alarms;
    std::function<void()> whileAlarmOpen;
    bool keepAlarmOpen = false;
    std::function<void()> closeOpenAlarm; // empty while no dialog is open

    void showAudioError(const QString& text) override { audioErrors << text; }
    void showVersionErrorAndQuit(const QString& text) override { fatalErrors << text; }
    qint64 alarmSinceMs = 0;
    void openAlarmDialog(const QString& content, qint64 sinceMs, std::function<void()> closed) override
    {
        alarms << content;
        alarmSinceMs = sinceMs;
        closeOpenAlarm = std::move(closed);
        if (whileAlarmOpen)
            whileAlarmOpen();
        if (!keepAlarmOpen)
            answerAlarm();
    }
    void closeAlarmDialog() override { answerAlarm(); }
    // The user closes the open dialog.
    void answerAlarm()
    {
        if (auto closed = std::exchange(closeOpenAlarm, nullptr))
            closed();
    }
};
