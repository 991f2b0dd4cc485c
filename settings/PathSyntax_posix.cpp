/*
 * Applies the POSIX path rules, where the slash is both the only separator and the only root.
 */
#include "settings/PathSyntax.h"

#include <QDir>

namespace pathsyntax {

bool endsDirectoryPart(QChar c)
{
    return c == QLatin1Char('/');
}

QString directoryPart(const QString& path)
{
    qsizetype split = path.size();
    while (split > 0 && !endsDirectoryPart(path.at(split - 1)))
        --split;
    // Without a separator split reaches 0 and the result is empty; "a/b.wav" gives "a/".
    return path.left(split);
}

bool hasDrivePart(const QString& path)
{
    return path.startsWith(QLatin1Char('/'));
}

Qt::CaseSensitivity fileNameCase()
{
    return Qt::CaseSensitive;
}

QString expand(const QString& path, const QString& base)
{
    const QString absolute = hasDrivePart(path) ? path : base + QLatin1Char('/') + path;
    return QDir::cleanPath(absolute);
}

} // namespace pathsyntax
