/*
 * Runs ShutdownSystem against a fake ExitWindowsEx, so no test powers the machine off. The fake
 * records its arguments and the privilege state in shared statics, then returns the answer and
 * last error the test chose. Tests set those before the request and run the event loop before they
 * check the outcome.
 */
#include "system/Shutdown.h"
#include "system/ShutdownCall_win.h"

#include <QCoreApplication>
#include <QTest>

#include <optional>
#include <vector>

// Power-off through ExitWindowsEx, with a stand-in for the call: what the program asks, with which
// privilege, and how each answer of Windows reaches the countdown.
class TestShutdownWindows : public QObject
{
    Q_OBJECT

    struct Call
    {
        UINT flags;
        DWORD reason;
        bool privilegeEnabled;
    };
    static inline std::vector<Call> calls;
    static inline BOOL answer = TRUE;
    static inline DWORD error = ERROR_SUCCESS;

    // PrivilegeCheck reports a privilege as held only when it is enabled in the token, not merely
    // present. A failed lookup leaves held at FALSE, so every failure here reads as not enabled.
    static bool shutdownPrivilegeEnabled()
    {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
            return false;
        PRIVILEGE_SET wanted{};
        wanted.PrivilegeCount = 1;
        wanted.Control = PRIVILEGE_SET_ALL_NECESSARY;
        BOOL held = FALSE;
        if (LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &wanted.Privilege[0].Luid))
            PrivilegeCheck(token, &wanted, &held);
        CloseHandle(token);
        return held != FALSE;
    }

    static BOOL WINAPI fakeExitWindows(UINT flags, DWORD reason)
    {
        // The privilege is sampled during the call, since its state before or afterwards would
        // prove nothing about the request.
        calls.push_back({flags, reason, shutdownPrivilegeEnabled()});
        // Set last, because the token queries above can overwrite the thread's last error.
        SetLastError(error);
        return answer;
    }

private slots:
    void init()
    {
        // answer and error keep their values from the previous test or row; only the recorded
        // calls start empty.
        calls.clear();
        shutdown_win::exitWindowsEx = &fakeExitWindows;
    }

    void answer_reachesTheCallerLater_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("lastError");
        QTest::addColumn<int>("expected");
        QTest::addRow("accepted") << true << int(ERROR_SUCCESS) << int(PowerOffResult::Accepted);
        QTest::addRow("privilege not held")
            << false << int(ERROR_PRIVILEGE_NOT_HELD) << int(PowerOffResult::NotPermitted);
        QTest::addRow("access denied") << false << int(ERROR_ACCESS_DENIED) << int(PowerOffResult::NotPermitted);
        QTest::addRow("shutdown in progress")
            << false << int(ERROR_SHUTDOWN_IN_PROGRESS) << int(PowerOffResult::Failed);
        QTest::addRow("other error") << false << int(ERROR_NOT_READY) << int(PowerOffResult::Failed);
    }
    void answer_reachesTheCallerLater()
    {
        QFETCH(bool, accepted);
        QFETCH(int, lastError);
        QFETCH(int, expected);
        answer = accepted ? TRUE : FALSE;
        error = DWORD(lastError);

        std::optional<PowerOffResult> result;
        // Counts deliveries, since the optional alone would hide a second callback.
        int answers = 0;
        ShutdownSystem([&](PowerOffResult r) {
            result = r;
            ++answers;
        });
        QVERIFY2(!result.has_value(), "answered from inside the call");
        QCoreApplication::processEvents();
        // Also guards the dereference below: on a mismatch QCOMPARE leaves the function, so an
        // empty result is never read.
        QCOMPARE(answers, 1);
        QCOMPARE(int(*result), expected);
    }

    void request_powersOffWithTheShutdownPrivilege()
    {
        ShutdownSystem([](PowerOffResult) {});
        QCoreApplication::processEvents();
        // Must precede the calls[0] checks, which need an element to exist.
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(calls[0].flags, UINT(EWX_POWEROFF | EWX_FORCE));
        QCOMPARE(calls[0].reason, DWORD(0));
        QVERIFY2(calls[0].privilegeEnabled, "SeShutdownPrivilege was not enabled when ExitWindowsEx was called");
    }
};

QTEST_GUILESS_MAIN(TestShutdownWindows)
#include "TestShutdownWindows.moc"
