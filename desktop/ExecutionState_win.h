#pragma once

#include <windows.h>

// The call that tells Windows whether the machine must stay awake. A variable, so that a test can
// stand in for the real one and see what the program asks.
namespace idle_win {

using SetExecutionStateCall = EXECUTION_STATE(WINAPI*)(EXECUTION_STATE flags);
extern SetExecutionStateCall setThreadExecutionState;

} // namespace idle_win
