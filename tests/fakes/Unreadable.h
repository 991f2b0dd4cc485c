#pragma once

#include "fakes/AsNobody.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

// Makes an existing file unreadable to the test for the length of a scope. On POSIX its owner may
// only write it and the scope runs as nobody (see AsNobody), the folder on the way left open to
// others. On Windows, where Wine lets root read everything, another handle holds it open without
// sharing, as a program that locks its file does: opening it then fails as on a real system.
class Unreadable
{
public:
    explicit Unreadable(const QString& file)
    {
#ifdef Q_OS_WIN
        m_handle = CreateFileW(reinterpret_cast<const wchar_t*>(file.utf16()), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_handle == INVALID_HANDLE_VALUE)
            qFatal("cannot lock %s", qPrintable(file));
#else
        const QString folder = QFileInfo(file).absolutePath();
        if (!QFile::setPermissions(file, QFileDevice::WriteOwner) ||
            !QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::ReadOther | QFileDevice::ExeOther))
            qFatal("cannot lock %s", qPrintable(file));
        m_nobody.emplace();
#endif
    }
    ~Unreadable()
    {
#ifdef Q_OS_WIN
        CloseHandle(m_handle);
#endif
    }
    Unreadable(const Unreadable&) = delete;
    Unreadable& operator=(const Unreadable&) = delete;

private:
#ifdef Q_OS_WIN
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#else
    std::optional<AsNobody> m_nobody;
#endif
};
