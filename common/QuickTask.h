#pragma once

#include <QList>
#include <QString>

#include <optional>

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

    // Minutes before the end at which a notification and the warning sound come; 0: none.
    int Warn = 0;
    // The alarm's loudness; unset: the defaults of the options dialog.
    std::optional<int> Volume;    // percent, 0 to 100
    std::optional<int> FadeIn;    // seconds from silence to the volume, 0 to 60
    std::optional<int> StopAfter; // minutes until the alarm's sound ends by itself; 0: never
    // A program and its arguments, run when the alarm sounds (see common/CommandWords.h); empty: none.
    QString Command;

    friend bool operator==(const TQuickTaskInfo&, const TQuickTaskInfo&) = default;
};

using TQuickTaskList = QList<TQuickTaskInfo>;
