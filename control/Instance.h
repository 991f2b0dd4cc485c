#pragma once

#include "control/CommandLine.h"

#include <QDBusConnection>

// One Brevimo per session: the first owns the session-bus name org.brevimo.Brevimo, and later starts
// hand their command to it over the interface that ControlService serves.
namespace control {

// The one session-bus connection of the program: a later start sends its command over it, and the
// first owns the name and serves its interface on it. It may be made before the application object
// exists. Not connected without a session bus.
QDBusConnection controlBus();
// Whether a Brevimo owns the name; false without a session bus.
bool instanceRunning();
// Closes the connection of controlBus(); a later call opens it again. Call it before the application
// object goes: left to the end of the process, the bus's thread may still read a message after Qt's
// type registry is gone, and warn on standard error.
void closeControlBus();

// Everything that opens no window of its own: --help, --version, bad input (one line on standard
// error, status 2), the control commands, and a command handed to the running Brevimo. Makes its own
// application object, without a GUI. Returns the exit status.
int runWithoutWindow(int argc, char** argv, const ParsedCommandLine& parsed);

// Sends command to the running Brevimo over bus. --status prints "STATE SECONDS_LEFT" on standard
// output; a refusal prints its message on standard error. A command that brings the window forward
// passes on the activation token of this start (XDG_ACTIVATION_TOKEN), if the desktop gave one. A
// Brevimo that is still starting is waited for. Returns the exit status: 0 when done, 2 for a command
// the instance refused as bad, 1 when it could not be reached.
int handOver(const Command& command, const QDBusConnection& bus);

enum class Claim {
    Owned, // this process owns the name and serves the interface
    Taken, // another Brevimo took it first: hand the command over to it
    NoBus, // no session bus: this start is a plain one
};
// Claims the name on bus for this process unless another Brevimo has it. Needs no application object.
Claim claimName(const QDBusConnection& bus);

// Prints one line on standard error, prefixed with the program's name.
void printError(const QString& message);

} // namespace control
