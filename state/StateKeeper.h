#pragma once

#include "common/AppPaths.h"
#include "state/RecentTimers.h"
#include "state/StateFile.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <optional>

class Timer;
class TimerList;

// Keeps the state file in step with the open timers: from keep() on, every change of what a restart
// needs (a timer opened or closed, a countdown started, held, ended, an alarm acknowledged, a window
// moved, a recent timer added) is written at once. The recent timers are taken up from the file at
// the first load() or keep(), whether or not the countdowns are.
//
// A file that this program cannot take up is never destroyed by it: one of a newer format version is
// left as it is (this run keeps its countdowns in memory only, and says so once on stderr); a broken
// one, or another program's, is kept beside it as <name>.state.bad before the first save, with one
// line on stderr. GUI thread only.
class StateKeeper : public QObject
{
    Q_OBJECT
public:
    // Where a timer's window stands on the screen; nothing when it is not known.
    using Placement = std::function<std::optional<QPoint>(const Timer& timer)>;

    StateKeeper(AppPaths paths, TimerList& timers, Placement placement, QObject* parent = nullptr);

    // The timers that the state file holds, for a start that takes them up; empty when there are
    // none, or when the file cannot be taken up (said on stderr).
    state::SavedTimers load();
    // Writes every change from now on, starting with the timers as they are.
    void keep();
    // A window moved: its place is written once the windows have stopped moving.
    void placesChanged();
    // Whether changes reach the file (false for a newer program's file, or before keep()).
    bool writing() const { return m_keeping && m_writable; }
    // The recent timers, which the file keeps beside the countdowns.
    RecentTimers& recent() { return m_recent; }

private:
    // Reads the file once, to know whether it may be written over.
    void inspect(const state::ReadState& read);
    void follow(Timer* timer);
    void save();
    state::SavedTimers saved() const;
    void say(const QString& line) const;

    AppPaths m_paths;
    TimerList& m_timers;
    Placement m_placement;
    RecentTimers m_recent;
    QTimer m_placeSaver; // a window's new place is written once it has stopped moving
    bool m_inspected = false;
    bool m_writable = true;
    bool m_keeping = false;
};
