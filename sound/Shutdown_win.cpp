#include "sound/Shutdown.h"

#include <windows.h>

bool ShutdownSystem(std::uint32_t flags)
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
