#pragma once

#include "countdown/CountdownRecord.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The state file: the countdowns that outlive the program (running, held, or ended with an alarm not
// yet acknowledged), so that a start without a command can take them up again. A file of its own, so
// that a broken state never costs the settings; nothing here reads or writes the settings file.
//
// The file is JSON, readable and mendable by hand:
//   {"format": "brevimo-state", "version": 1, "countdowns": [{...}, ...]}
// with one object a countdown, every field of CountdownRecord present under its own name ("kind":
// "track", "preset", "task" or "command"; "state": "counting", "paused", "ended" or "idle"; moments as
// ISO-8601 UTC text with milliseconds, "2025-06-01T14:35:00.000Z"). The timer window's fields are
// written only when they differ from a first window's: "timer" (its number, 1 when missing),
// "window" (its name) and "place" ([x, y]). Keys it does not know are ignored.
namespace settings {

// Where the state lives: beside the executable in a portable copy (whose folder the user can write),
// else $XDG_CONFIG_HOME/brevimo/ (by default ~/.config/brevimo/), named <AppName>.state. Unlike the
// settings file, an existing settings file beside a read-only program does not draw it there: a
// running countdown is one user's and must be writable. Worked out afresh at each call, as the
// settings file's place is (see settingsFileName()).
QString stateFileName();

// Replaces the state file with records, atomically: a temporary file beside it, flushed and renamed
// over it, or nothing at all. An empty list writes a file with no countdowns. Creates the folder when
// needed. A record that a load would refuse is not written either. On failure the previous file is
// untouched, false is returned and error (when given) says why, in one line.
bool saveState(const CountdownRecords& records, QString* error = nullptr);

// The countdowns of the state file, in file order. A missing file gives an empty list. A file that
// cannot be read, is not one of ours, is of another format version, or holds a value out of range
// gives nullopt, and problem (when given) one line for stderr naming the file and the fault. Never
// writes.
std::optional<CountdownRecords> loadState(QString* problem = nullptr);

// The file's contents for records, and back; loadState and saveState are these and the file.
QByteArray formatState(const CountdownRecords& records);
std::optional<CountdownRecords> parseState(const QByteArray& bytes, QString* problem = nullptr);

} // namespace settings
