/*
 * Writes three titles through RegisterFriendlyName and reads each one back from the current user's
 * registry, where the value's name is the executable's own path. That name is worked out once
 * before the rows run; the reader and the clean-up share it.
 */
#include "app/platform/FriendlyName.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <windows.h>

#include <string>

// The translated title registered as the executable's display name in the shell's cache. The test
// removes its own entry afterwards and never removes the key, which the shell owns.
class TestFriendlyNameWindows : public QObject
{
    Q_OBJECT

    const wchar_t* const path = L"Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\Shell\\MuiCache";
    std::wstring valueName;

    QString storedName() const
    {
        // The zeroed buffer keeps its last element out of the size given to the call, so up to 511
        // characters fit and the text always ends.
        wchar_t data[512] = {};
        DWORD size = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, path, valueName.c_str(), RRF_RT_REG_SZ, &type, data, &size) !=
            ERROR_SUCCESS)
            return QString();
        // A missing value or one of another type has already returned a null string, which differs
        // from every title in the rows.
        return QString::fromWCharArray(data);
    }

private slots:
    void initTestCase()
    {
        valueName = QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdWString();
        HKEY key = nullptr;
        // Creates the key if it is absent, otherwise only opens it.
        QCOMPARE(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                 LSTATUS(ERROR_SUCCESS));
        RegCloseKey(key);
    }
    void cleanupTestCase()
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, valueName.c_str());
            RegCloseKey(key);
        }
    }

    void title_isTheDisplayName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addRow("English") << "Brevimo";
        QTest::addRow("Russian") << "Бревимо";
        QTest::addRow("Japanese") << "ブレビモ";
    }
    void title_isTheDisplayName()
    {
        QFETCH(QString, title);
        RegisterFriendlyName(title);
        QCOMPARE(storedName(), title);
    }
};

QTEST_GUILESS_MAIN(TestFriendlyNameWindows)
#include "TestFriendlyNameWindows.moc"
