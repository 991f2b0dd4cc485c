#pragma once

#include "common/AppPaths.h"
#include "countdown/CountdownRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The state file: the timers that outlive the program (their windows, and the countdowns that run,
// are held, or ended with an alarm not yet acknowledged), so that a start without a command can take
// them up again. A file of its own, so that a broken state never costs the settings; nothing here
// reads or writes the settings file.
//
// The file is JSON, readable and mendable by hand:
//   {"format": "brevimo-state", "version": 1, "countdowns": [{...}, ...]}
// with one object a timer, every field of CountdownRecord present under its own name ("kind":
// "track", "preset", "task" or "command"; "state": "counting", "paused", "ended" or "idle"; moments as
// ISO-8601 UTC text with milliseconds, "2025-06-01T14:35:00.000Z"). The timer window's fields are
// written only when they differ from a first window's: "timer" (its number, 1 when missing),
// "window" (its name) and "place" ([x, y]). "warn" (seconds, written when there is one; 0 when
// missing) is the countdown's warning; a snoozed alarm is a "command" countdown with "snooze": true
// and what sounds again, "snoozeSound", "snoozeLoop", "snoozePopup", "snoozeVolume", "snoozeFadeIn"
// and "snoozeStopAfter" (milliseconds), so that a reader of version 1 that knows none of these takes
// it up as a countdown with the alarm's caption. Beside the countdowns, "recent" lists the texts of
// the recent timers (state/RecentTimers.h), most recent first, when there are any; a reader that
// does not know it passes it by, and one that cannot read it loses only them. Keys it does not know
// are ignored.
namespace state {

// The format version this program writes. A file of an older one is read and written back in this
// one; a newer one's is left alone.
inline constexpr int kStateVersion = 1;

// One timer window as the state file keeps it.
struct SavedTimer
{
    int number = 1; // 1 is the first window
    QString name;   // the name it was opened with; empty: numbered
    bool placed = false;
    int x = 0; // its place on the screen, when placed
    int y = 0;
    CountdownRecord countdown;

    friend bool operator==(const SavedTimer&, const SavedTimer&) = default;
};
using SavedTimers = QList<SavedTimer>;

// What reading a state file found.
struct ReadState
{
    enum class Status {
        Missing,    // no file: nothing to take up
        Read,       // timers holds the file's timers
        Newer,      // written by a newer Brevimo, in a format this one cannot read: never written over
        Unreadable, // broken, not a state file, or a timer this program would refuse
    };
    Status status = Status::Missing;
    SavedTimers timers;
    QStringList recent; // the recent timers' texts, the ones that are texts
    int version = 0;    // the file's format version, when it has one
    QString problem;    // one line for stderr, naming the file and the fault; empty when Read or Missing
};

// Where the state lives: beside the executable in a portable copy (whose folder the user can write),
// else $XDG_CONFIG_HOME/brevimo/ (by default ~/.config/brevimo/), named <AppName>.state. Unlike the
// settings file, an existing settings file beside a read-only program does not draw it there: a
// running countdown is one user's and must be writable. Worked out afresh at each call.
QString stateFileName(const AppPaths& paths);
// Where an unreadable state file is kept, so that the next save does not destroy it: beside it,
// with ".bad" appended.
QString badStateFileName(const AppPaths& paths);

// Reads the state file. Never writes.
ReadState loadState(const AppPaths& paths);
// Replaces the state file with timers, atomically: a temporary file beside it, flushed and renamed
// over it, or nothing at all. An empty list writes a file with no timers. Creates the folder when
// needed. A timer that a load would refuse is not written either. On failure the previous file is
// untouched, false is returned and error (when given) says why, in one line.
bool saveState(const AppPaths& paths, const SavedTimers& timers, QString* error = nullptr);
// The same, with the recent timers' texts.
bool saveState(const AppPaths& paths, const SavedTimers& timers, const QStringList& recent, QString* error = nullptr);
// Moves an unreadable state file to badStateFileName(), replacing one kept before. False, with error
// (when given) saying why in one line, when it cannot.
bool keepBadState(const AppPaths& paths, QString* error = nullptr);

// The file's contents for timers, and back; loadState and saveState are these and the file.
QByteArray formatState(const SavedTimers& timers, const QStringList& recent = {});
ReadState parseState(const QByteArray& bytes);

} // namespace state
