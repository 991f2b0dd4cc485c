#pragma once

#include <windows.h>

// The call that powers Windows off. A variable, so that a test can stand in for the real one and
// see what the program asks without the machine going down.
namespace shutdown_win {

using ExitWindowsCall = BOOL(WINAPI*)(UINT flags, DWORD reason);
extern ExitWindowsCall exitWindowsEx;

} // namespace shutdown_win
