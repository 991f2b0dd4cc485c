#pragma once

#include "common/AppPaths.h"
#include "control/CommandLine.h"

#include <QStringList>

#include <cstdio>

// One Brevimo per session: the first claims the session's instance and serves the control channel
// (the session bus on Linux, a local socket on Windows), and later starts hand their command to it.
namespace control {

// Everything that opens no window of its own: --help, --version, bad input (one line on standard
// error, status 2), the control commands, and a command handed to the running Brevimo. Makes its own
// application object, without a GUI, and reads the arguments again once Qt's catalogue is installed
// too (paths are the program's, whose own catalogue is bound already). Returns the exit status.
int runWithoutWindow(int argc, char** argv, const AppPaths& paths);

enum class Claim {
    Owned, // this process is the session's Brevimo and serves the control channel
    Taken, // another Brevimo claimed it first: hand the command over to it
    NoBus, // no channel (no session bus): this start is a plain one
};
// Claims the session's instance for this process unless another Brevimo has it. Needs no
// application object.
Claim claimInstance();
// Lets the channel go; a later use opens it again. Call it before the application object goes.
void closeControl();

// Whether another Brevimo runs in this session.
bool instanceRunning();
// Sends command (read from this start's arguments, the program itself first) to the running
// Brevimo. --status prints "STATE SECONDS_LEFT" on standard output; a refusal prints its message on
// standard error. A Brevimo that is still starting is waited for. Returns the exit status: 0 when
// done, 2 for a command the instance refused as bad, 1 when it could not be reached or the command
// changed nothing.
int handOver(const Command& command, const QStringList& arguments);

// Prints one line on standard error, prefixed with the program's name.
void printError(const QString& message);
// Prints line and a line break on stream (stdout or stderr), at once: in the locale's encoding, and
// on a Windows console as the console's own characters, whatever its code page.
void printLine(FILE* stream, const QString& line);

} // namespace control
