/*
 * Enables the shutdown privilege, calls Windows through the replaceable pointer and turns the
 * outcome into a PowerOffResult, which a queued call on the application object hands to done.
 */
#include "sound/Shutdown.h"
#include "sound/ShutdownCall_win.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>

shutdown_win::ExitWindowsCall shutdown_win::exitWindowsEx = &ExitWindowsEx;

namespace {

PowerOffResult exitWindows(std::uint32_t flags)
{
    HANDLE token = nullptr;
    // No failure in this block ends the request: the call below is made regardless, and its error
    // code decides the result.
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        TOKEN_PRIVILEGES privileges{};
        TOKEN_PRIVILEGES previous{};
        DWORD returned = 0;
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid))
            AdjustTokenPrivileges(token, FALSE, &privileges, sizeof(previous), &previous, &returned);
        CloseHandle(token);
    }
    if (shutdown_win::exitWindowsEx(flags, 0))
        return PowerOffResult::Accepted;
    // Read directly after the failed call, before another Windows call can replace the thread's
    // last error.
    switch (GetLastError()) {
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_ACCESS_DENIED:
        return PowerOffResult::NotPermitted;
    default:
        return PowerOffResult::Failed;
    }
}

} // namespace

// ExitWindowsEx only starts the shutdown and answers at once; the answer still comes later, as on
// every system.
void ShutdownSystem(std::uint32_t flags, std::function<void(PowerOffResult result)> done)
{
    const PowerOffResult result = exitWindows(flags);
    // Queued, so done runs from the event loop after ShutdownSystem has returned.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
}
