#include "control/Instance.h"

#include "common/Gettext.h"
#include "control/LocalChannel.h"

#include <QString>

#include <windows.h>

using gnugettext::N_;

namespace control {

namespace {

// A caller waits this long for the running Brevimo's answer; it answers at once unless it is stuck.
constexpr int kAnswerTimeout = 5000;
// A Brevimo claims the instance from its start but listens only once its window shows: a command that
// comes in between waits for it, for at most this long.
constexpr int kStartingTimeout = 15000;

// The claim is a mutex in the session's own namespace: Windows lets it go when the process ends, in
// whatever way it ends.
std::wstring claimName()
{
    return L"Local\\org.brevimo.Brevimo";
}

HANDLE g_claim = nullptr;

} // namespace

QString localInstanceName()
{
    // Named pipes are one namespace for the whole machine: the session and the user keep ours apart.
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    wchar_t user[256 + 1] = {};
    DWORD length = DWORD(std::size(user));
    if (!GetUserNameW(user, &length))
        user[0] = 0;
    return QStringLiteral("org.brevimo.Brevimo-%1-%2").arg(session).arg(QString::fromWCharArray(user));
}

Claim claimInstance()
{
    HANDLE claim = CreateMutexW(nullptr, FALSE, claimName().c_str());
    if (!claim)
        return Claim::NoBus;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(claim);
        return Claim::Taken;
    }
    g_claim = claim; // held for the rest of the process
    return Claim::Owned;
}

void closeControl() {}

bool instanceRunning()
{
    if (g_claim)
        return false; // this process is the one
    HANDLE claim = OpenMutexW(SYNCHRONIZE, FALSE, claimName().c_str());
    if (!claim)
        return false;
    CloseHandle(claim);
    return true;
}

int handOver(const Command& /*command*/, const QStringList& arguments)
{
    // The running Brevimo may bring its window to the front: this start, which the user just made,
    // has the right to the foreground and hands it on.
    AllowSetForegroundWindow(ASFW_ANY);
    const std::optional<Outcome> outcome =
        sendToLocalServer(localInstanceName(), arguments, instanceRunning, kStartingTimeout, kAnswerTimeout);
    if (!outcome) {
        printError(gnugettext::gettext(N_("No Brevimo is running")));
        return 1;
    }
    for (const QString& line : outcome->output)
        printLine(stdout, line);
    if (!outcome->error.isEmpty())
        printError(outcome->error);
    return outcome->status;
}

} // namespace control
