#include "settings/PathSyntax.h"

#include <QDir>

namespace pathsyntax {

bool endsDirectoryPart(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':');
}

QString directoryPart(const QString& path)
{
    qsizetype split = path.size();
    while (split > 0 && !endsDirectoryPart(path.at(split - 1)))
        --split;
    return path.left(split);
}

bool hasDrivePart(const QString& path)
{
    const bool drive = path.size() >= 2 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':');
    const bool share = path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"));
    return drive || share;
}

Qt::CaseSensitivity fileNameCase()
{
    return Qt::CaseInsensitive;
}

QString expand(const QString& path, const QString& base)
{
    QString absolute = path;
    if (!hasDrivePart(path)) {
        // A path from the root of the current drive keeps the drive of base.
        const bool rooted = path.startsWith(QLatin1Char('\\')) || path.startsWith(QLatin1Char('/'));
        absolute = rooted ? base.left(2) + path : base + QLatin1Char('\\') + path;
    }
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::fromNativeSeparators(absolute)));
}

} // namespace pathsyntax
