#pragma once

#include <QString>

// Where the sound player reports what goes wrong: its message boxes, over the timer's window. Tests
// answer these without showing anything.
class ISoundHost
{
public:
    virtual ~ISoundHost() = default;

    // Opens a box owned by the window, without a caption of its own and without an icon, and returns
    // at once; the window takes no input while it shows.
    virtual void showAudioError(const QString& text) = 0;
    // Opens an application-modal error box without owner and returns at once; when it is dismissed the
    // process ends with exit code 0.
    virtual void showVersionErrorAndQuit(const QString& text) = 0;
};
