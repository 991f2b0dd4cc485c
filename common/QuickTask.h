#pragma once

#include <QList>
#include <QString>

// One quick task: a named countdown preset with its own alarm and background sound.
struct TQuickTaskInfo
{
    QString Caption;     // shown in the lists and in the alarm dialog; the sort key
    qint32 Time = 0;     // countdown length in seconds
    QString Sound;       // alarm sound name as the user gave it
    QString Back;        // background sound name as the user gave it
    bool Loop = false;   // the alarm loops instead of playing once
    bool Popup = false;  // expiry opens the alarm dialog
    bool PlayBG = false; // the countdown begins with the looping background sound

    friend bool operator==(const TQuickTaskInfo&, const TQuickTaskInfo&) = default;
};

using TQuickTaskList = QList<TQuickTaskInfo>;
