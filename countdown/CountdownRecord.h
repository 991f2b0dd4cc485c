#pragma once

#include <QString>

// What a countdown (and its alarm) is, as a restart of the program needs it: written at every change
// of state, read back at a start without a command. Moments are wall-clock UTC milliseconds since the
// epoch, so that they keep their meaning across a restart of the machine.
struct CountdownRecord
{
    enum class Kind { Track, Preset, Task, Command };
    // Idle: no countdown and no alarm; a timer window kept so that a restart reopens it.
    enum class State { Counting, Paused, Ended, Idle };

    Kind kind = Kind::Command;
    State state = State::Counting;
    int length = 0;      // seconds it was started with
    QString title;       // a command's title, or the task's caption (a task is found again by it)
    int preset = -1;     // the quick timer's index for Kind::Preset
    bool repeat = false; // the countdown's own options
    bool shutdown = false;
    bool wallClock = false; // --until: the due moment is a local time of day, not a length
    qint64 dueUtcMs = 0;    // when it ends (Counting), or when it ended (Ended)
    qint64 heldMs = 0;      // what is left of it while Paused
    int warn = 0;           // seconds before its end at which its warning comes; 0: none

    // A snoozed alarm (kept as a command's countdown whose title is the alarm's caption): what sounds
    // again at its end.
    bool snooze = false;
    QString snoozeSound; // the file, resolved
    bool snoozeLoop = true;
    bool snoozePopup = true;
    int snoozeVolume = 100; // percent
    int snoozeFadeInMs = 0;
    qint64 snoozeStopAfterMs = 0; // 0: never

    // An alarm not yet acknowledged (its dialog still open when the record was written).
    bool alarm = false;
    QString alarmCaption;
    qint64 alarmDueUtcMs = 0; // when the alarm was due

    friend bool operator==(const CountdownRecord&, const CountdownRecord&) = default;
};
