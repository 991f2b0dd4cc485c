#pragma once

#include "control/CommandLine.h"
#include "control/TimerCommands.h"

#include <functional>
#include <memory>

class Settings;
class TimerList;

namespace control {

// What the running Brevimo offers outside clients and later starts: on Linux the D-Bus objects (the
// root one for the first timer, one per timer, and the desktop's application interface), on Windows
// the local socket that later starts hand their command line to. Owns nothing of the timers: it
// follows the list, reaches each countdown, opens new timers through the list, and brings windows
// forward through raise. Lives on the GUI thread.
class ControlServer
{
public:
    // remember keeps the typed countdowns that start (this start's own, a later start's, D-Bus
    // AddRecent) among the recent timers.
    ControlServer(TimerList& timers, const Settings& settings, Raise raise, Remember remember = {});
    ~ControlServer();
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    // Starts serving later starts and outside clients, for a process whose claimInstance() said Owned.
    void serve();
    // Carries out this start's own command on the first timer; only a start can fail. A typed
    // countdown that starts is remembered.
    Problem apply(const Command& command);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace control
