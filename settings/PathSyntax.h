#pragma once

#include <QString>

// The few rules of path syntax that differ between platforms. One implementation per platform.
namespace pathsyntax {

// Whether c ends a directory part: "/" here; "\", "/" and the drive colon on Windows.
bool endsDirectoryPart(QChar c);

// The directory part of a path: up to and including its last separator; empty when it has none.
QString directoryPart(const QString& path);

// Whether a path starts at a root of its own (on Windows, a drive or a network share) rather
// than relative to some folder.
bool hasDrivePart(const QString& path);

// Whether two file names that differ only in letter case name different files: they do on POSIX file
// systems, they do not on Windows.
Qt::CaseSensitivity fileNameCase();

// The absolute, normalised form of path: "." and ".." resolved as text, without asking the file
// system. A relative path is taken relative to base.
QString expand(const QString& path, const QString& base);

} // namespace pathsyntax
