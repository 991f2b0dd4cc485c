#include "app/platform/ExecutablePath.h"

#include <windows.h>

#include <vector>

QString executablePath()
{
    // The buffer grows until the whole path fits: a long path (\\?\ prefixed) may pass MAX_PATH.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length == 0)
            return QString();
        if (length < buffer.size())
            return QString::fromWCharArray(buffer.data(), int(length));
        if (buffer.size() >= 32768)
            return QString();
        buffer.resize(buffer.size() * 2);
    }
}
