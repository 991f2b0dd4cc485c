#pragma once

#include <QString>

// What the sound player needs from the main window: its message boxes and the alarm dialog.
// Tests answer these without showing anything.
class ISoundHost
{
public:
    virtual ~ISoundHost() = default;

    // A modal box owned by the main window, without a caption of its own and without an icon.
    virtual void showAudioError(const QString& text) = 0;
    // A modal error box without owner; when it is dismissed the process ends with exit code 0.
    virtual void showVersionErrorAndQuit(const QString& text) = 0;
    // The alarm dialog with this content text, modal to the main window; returns when it is closed,
    // whichever way. The main window's tick keeps running meanwhile.
    virtual void showAlarmDialog(const QString& content) = 0;
};
