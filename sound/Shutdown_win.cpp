#include "sound/Shutdown.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>

namespace {

bool exitWindows(std::uint32_t flags)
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
    return ExitWindowsEx(flags, 0) != FALSE;
}

} // namespace

// ExitWindowsEx only starts the shutdown and answers at once; the answer still comes later, as on
// every system.
void ShutdownSystem(std::uint32_t flags, std::function<void(bool accepted)> done)
{
    const bool accepted = exitWindows(flags);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(done), accepted] { done(accepted); }, Qt::QueuedConnection);
}
