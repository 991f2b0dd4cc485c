#pragma once

#include "common/PowerOffResult.h"

#include <functional>

// Asks the operating system to power the machine off, forcing other programs to close. Returns at
// once and shows nothing; done runs later on the calling (GUI) thread, never from inside this call,
// with how the request ended.
void ShutdownSystem(std::function<void(PowerOffResult result)> done);
