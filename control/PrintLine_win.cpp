#include "control/Instance.h"

#include <io.h>
#include <windows.h>

namespace control {

void printLine(FILE* stream, const QString& line)
{
    const QString text = line + QLatin1Char('\n');
    std::fflush(stream);
    // A console shows the characters themselves: its code page (the OEM one, 850 or 437) is not the
    // ANSI code page that the program's local 8-bit text is in, and would garble every accent.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        WriteConsoleW(handle, reinterpret_cast<const wchar_t*>(text.utf16()), DWORD(text.size()), &written, nullptr);
        return;
    }
    // Redirected to a file or a pipe: bytes in the ANSI code page, as Windows programs write them.
    std::fputs(qPrintable(text), stream);
    std::fflush(stream);
}

} // namespace control
