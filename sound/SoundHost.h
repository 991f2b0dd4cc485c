#pragma once

#include <QString>

#include <functional>

// What the sound player needs from the main window: its message boxes and the alarm dialog.
// Tests answer these without showing anything.
class ISoundHost
{
public:
    virtual ~ISoundHost() = default;

    // Opens a box owned by the main window, without a caption of its own and without an icon, and
    // returns at once; the main window takes no input while it shows.
    virtual void showAudioError(const QString& text) = 0;
    // Opens an application-modal error box without owner and returns at once; when it is dismissed the
    // process ends with exit code 0.
    virtual void showVersionErrorAndQuit(const QString& text) = 0;
    // Opens the alarm dialog with this content text, modal to the main window, and returns at once;
    // its footer counts from sinceMs milliseconds ago. closed runs when it is closed, whichever way
    // (also through closeAlarmDialog).
    virtual void openAlarmDialog(const QString& content, qint64 sinceMs, std::function<void()> closed) = 0;
    // Closes the open alarm dialog, if any, as its OK button does.
    virtual void closeAlarmDialog() = 0;
};
