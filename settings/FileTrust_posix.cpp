#include "settings/FileTrust.h"

#include "common/Gettext.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {
namespace {

// Besides the user, only root may own what lies on the way to the file: whoever owns a folder or a
// link decides what the path leads to.
bool ownerIsSafe(uid_t owner, uid_t user)
{
    return owner == user || owner == 0;
}

// Whether no one but its owner may add, rename or remove entries in the folder.
bool entriesAreSafe(const struct stat& folder)
{
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (folder.st_mode & S_ISVTX) != 0;
}

FileTrust trusted()
{
    return {true, QString()};
}

FileTrust refused(const QString& reason)
{
    return {false, reason};
}

FileTrust replaceableThrough(const QByteArray& path)
{
    return refused(gnugettext::format(gnugettext::gettext("Other users may replace the settings file through %s."),
                                      {QFile::decodeName(path)}));
}

FileTrust unexaminable()
{
    return refused(gnugettext::gettext("The settings file cannot be examined."));
}

QByteArray joined(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QList<QByteArray> names(const QByteArray& path)
{
    QList<QByteArray> out = path.split('/');
    out.removeAll(QByteArray());
    return out;
}

QByteArray parentOf(const QByteArray& folder)
{
    const qsizetype slash = folder.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : folder.left(slash);
}

} // namespace

FileTrust commandTrust(const QString& fileName)
{
    const uid_t user = geteuid();
    const QByteArray absolute = QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
    // The path is resolved here one name at a time, as the kernel would, so that every folder and link
    // that decides where it leads is seen.
    QList<QByteArray> pending = names(absolute);
    if (pending.isEmpty())
        return refused(gnugettext::gettext("The settings file is not a regular file."));
    const QByteArray leaf = pending.takeLast();

    QByteArray folder = "/";
    struct stat info;
    if (lstat(folder.constData(), &info) != 0)
        return unexaminable();
    if (!ownerIsSafe(info.st_uid, user) || !entriesAreSafe(info))
        return replaceableThrough(folder);
    int links = 0;
    while (!pending.isEmpty()) {
        const QByteArray name = pending.takeFirst();
        if (name == ".")
            continue;
        if (name == "..") {
            // folder holds no link, so its parent is the one walked through already.
            folder = parentOf(folder);
            continue;
        }
        const QByteArray path = joined(folder, name);
        if (lstat(path.constData(), &info) != 0)
            return errno == ENOENT ? trusted() : unexaminable();
        if (S_ISLNK(info.st_mode)) {
            // As the kernel does (ELOOP): a path through 40 links is taken for a loop.
            if (++links > 40)
                return unexaminable();
            if (!ownerIsSafe(info.st_uid, user))
                return replaceableThrough(path);
            QByteArray target(PATH_MAX, '\0');
            const ssize_t length = readlink(path.constData(), target.data(), size_t(target.size()));
            if (length <= 0 || length >= target.size())
                return unexaminable();
            target.truncate(length);
            if (target.startsWith('/'))
                folder = "/"; // the root was checked first
            pending = names(target) + pending;
            continue;
        }
        if (!S_ISDIR(info.st_mode))
            return unexaminable();
        if (!ownerIsSafe(info.st_uid, user) || !entriesAreSafe(info))
            return replaceableThrough(path);
        folder = path;
    }

    const QByteArray path = joined(folder, leaf);
    if (lstat(path.constData(), &info) != 0)
        return errno == ENOENT ? trusted() : unexaminable();
    if (S_ISLNK(info.st_mode))
        return refused(gnugettext::gettext("The settings file is a symbolic link."));
    if (!S_ISREG(info.st_mode))
        return refused(gnugettext::gettext("The settings file is not a regular file."));
    if (info.st_uid != user)
        return refused(gnugettext::gettext("The settings file belongs to another user."));
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return refused(gnugettext::gettext("Other users may change the settings file."));
    return trusted();
}

} // namespace settings
