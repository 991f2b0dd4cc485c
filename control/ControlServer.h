#pragma once

#include "common/QuickTask.h"
#include "control/CommandLine.h"
#include "control/TimerCommands.h"

#include <functional>
#include <memory>

namespace control {

// What the running Brevimo offers outside clients and later starts: on Linux the D-Bus objects (the
// root one for the first window, one per timer, and the desktop's application interface), on Windows
// the local socket that later starts hand their command line to. Owns nothing of the timers: it reads
// them through Timers and opens new ones through Opener. Lives on the GUI thread.
class ControlServer
{
public:
    struct Timer
    {
        TimerHandle handle;
        // Brings the window forward with a launcher's activation token (empty: none).
        std::function<void(const QString& token)> activate;
    };
    // The open timers, first window first.
    using Timers = std::function<QList<Timer>()>;
    // Opens a timer window named name (empty: numbered) and returns it.
    using Opener = std::function<Timer(const QString& name)>;

    ControlServer(const TQuickTaskList& tasks, Timers timers, Opener opener);
    ~ControlServer();
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    // A timer window opened or closed.
    void timersChanged();
    // Starts serving later starts and outside clients, for a process whose claimInstance() said Owned.
    void serve();
    // Carries out this start's own command on the first window; only a start can fail.
    Problem apply(const Command& command);
    // The index of the saved quick task whose caption orders like caption, or -1.
    int findTask(const QString& caption) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace control
