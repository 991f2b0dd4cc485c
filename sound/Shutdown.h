#pragma once

#include <cstdint>

// Asks the operating system to power the machine off; flags are the Windows ExitWindowsEx flags
// (the countdown passes power-off | force). Returns whether the request was accepted. Shows nothing
// and returns quickly when the system refuses.
bool ShutdownSystem(std::uint32_t flags);
