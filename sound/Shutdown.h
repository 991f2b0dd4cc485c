#pragma once

#include "common/PowerOffResult.h"

#include <cstdint>
#include <functional>

// Asks the operating system to power the machine off; flags are the Windows ExitWindowsEx flags
// (the countdown passes power-off | force). Returns at once and shows nothing; done runs later on
// the calling (GUI) thread, never from inside this call, with how the request ended.
void ShutdownSystem(std::uint32_t flags, std::function<void(PowerOffResult result)> done);
