#pragma once

#include <QtGlobal>

// POSIX only. Under Wine the tests run as root, whom Wine's files never refuse, and Windows decides
// access by lists that Wine does not enforce: there the cases of unreadable and read-only files are
// compiled out, each with its reason.
#ifndef Q_OS_WIN

#include <sys/fsuid.h>
#include <unistd.h>

// For the length of a scope, file accesses are checked as those of nobody (user and group 65534)
// when the test runs as root, as CI does: permission bits do not bind root, so without the switch a
// test of an unreadable or read-only file would pass or skip for the wrong reason. Opening and
// creating files go by the file-system ids, access() (QFileInfo::isReadable) by the real ones; both
// switch, while the effective ids stay root's so that the scope can switch back. Scopes nest; the
// outermost switches. Folders on the way to the fixtures must be open to others.
class AsNobody
{
public:
    AsNobody()
    {
        if (geteuid() != 0 || s_depth++ > 0)
            return;
        // The groups first, or root's group would decide instead of "others".
        if (setresgid(kNobody, -1, -1) != 0 || setresuid(kNobody, -1, -1) != 0)
            qFatal("cannot switch the real ids");
        setfsgid(kNobody);
        setfsuid(kNobody);
    }
    ~AsNobody()
    {
        if (geteuid() != 0 || --s_depth > 0)
            return;
        // The file-system ids first: only their own change back to 0 gives root its file capabilities
        // again; setresuid() would set them to 0 without.
        setfsuid(0);
        setfsgid(0);
        if (setresuid(0, -1, -1) != 0 || setresgid(0, -1, -1) != 0)
            qFatal("cannot switch the real ids back");
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

private:
    static constexpr unsigned kNobody = 65534;
    static inline int s_depth = 0;
};

#endif // Q_OS_WIN
