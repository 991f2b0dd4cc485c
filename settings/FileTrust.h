#pragma once

#include <QString>

// Whether a settings file may supply the command that runs at expiry. A command runs with the rights
// of the user running Brevimo, so it is taken only from a file that no other user could have written
// or put in its place. One implementation per platform.
//
// On POSIX the file must be a regular file, not a symbolic link, owned by the user running Brevimo
// (the effective user) and writable by no group and no others. Every folder on the way to it, from
// the root down, as the path resolves (symbolic links followed, each link owned by that user or by
// root), must be owned by that user or by root and writable by no group and no others, unless it is
// sticky (as /tmp is), where others may add files but not rename or remove this user's. A group that
// holds only this user counts as others too, as the mode does not say who is in the group: under a
// umask of 002 the file needs chmod g-w before it may supply commands.
//
// On Windows every file is trusted: see FileTrust_win.cpp.
namespace settings {

struct FileTrust
{
    bool trusted = false;
    // When not trusted: why, in the user's language, to show beside the command in the options dialog.
    QString reason;
};

// Checked afresh at each call, when the file is loaded: nothing is cached. A file that does not
// exist is trusted when its folder is, as the file the program writes there will be the user's own.
FileTrust commandTrust(const QString& fileName);

} // namespace settings
