#pragma once

#include <shobjidl.h>

// Where the task bar's buttons are reached: a function, so that a test can stand in for the shell's
// own object and see what a window's button is asked to show.
namespace taskbar_win {

// A new reference to an initialised ITaskbarList3, or null where the shell has none.
using CreateTaskbarList = ITaskbarList3* (*)();
extern CreateTaskbarList createTaskbarList;

} // namespace taskbar_win
