#pragma once

#include <QtGlobal>

// The audio channel handles that the main window holds. 0 means none; a handle keeps its value after
// its stream has been freed, and every audio call on such a stale handle fails harmlessly.
struct TChannels
{
    quint32 sound_handle = 0; // the channel created last, whatever its kind; the status bar shows it
    quint32 sound_alarm = 0;
    quint32 sound_start = 0;
    quint32 sound_back = 0;
};
