#pragma once

#include "control/Instance.h"

#include <QDBusConnection>

// The session-bus side of the one instance, on Linux.
namespace control {

// The one session-bus connection of the program: a later start sends its command over it, and the
// first owns the name and serves its interface on it. It may be made before the application object
// exists. Not connected without a session bus.
QDBusConnection controlBus();
// Closes the connection of controlBus(); a later call opens it again. Left to the end of the process,
// the bus's thread may still read a message after Qt's type registry is gone, and warn on stderr.
void closeControlBus();
// Claims the name on bus for this process unless another Brevimo has it. Needs no application object.
Claim claimName(const QDBusConnection& bus);

} // namespace control
