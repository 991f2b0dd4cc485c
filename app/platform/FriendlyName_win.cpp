/*
 * Writes the title as a string value, named by the executable's native path, into the current
 * user's MuiCache key; if the key cannot be opened it returns quietly, while a failed write
 * throws.
 */
#include "app/platform/FriendlyName.h"

#include "common/AppError.h"

#include <QCoreApplication>
#include <QDir>

#include <windows.h>

void RegisterFriendlyName(const QString& title)
{
    HKEY key = nullptr;
    const wchar_t* path = L"Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\Shell\\MuiCache";
    // Only an existing key: the shell creates it, the program never does.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    const QString name = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    const std::wstring value = name.toStdWString();
    const std::wstring data = title.toStdWString();
    // The size is in bytes and includes the terminating null: seven characters give (7 + 1) * 2 =
    // 16.
    const LSTATUS status = RegSetValueExW(key, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                          DWORD((data.size() + 1) * sizeof(wchar_t)));
    // Closed before the status is checked, so that the throw cannot leak the handle.
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        throw AppError(QStringLiteral("Failed to set data for '%1'").arg(name).toStdString());
}
