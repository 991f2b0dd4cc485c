#include "system/Shutdown.h"
#include "system/ShutdownCall_win.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>

shutdown_win::ExitWindowsCall shutdown_win::exitWindowsEx = &ExitWindowsEx;

namespace {

// Power off, and close the programs that would hold the shutdown up: an alarm's moment has come and
// nobody may be at the machine to answer them.
constexpr UINT kPowerOffFlags = EWX_POWEROFF | EWX_FORCE;

PowerOffResult exitWindows()
{
    HANDLE token = nullptr;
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
    if (shutdown_win::exitWindowsEx(kPowerOffFlags, 0))
        return PowerOffResult::Accepted;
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
void ShutdownSystem(std::function<void(PowerOffResult result)> done)
{
    const PowerOffResult result = exitWindows();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
}
