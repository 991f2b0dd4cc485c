#include "settings/PathSyntax.h"

#include <QDir>
#include <QStringList>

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
    const QString text = QDir::fromNativeSeparators(absolute);
    // The root is a drive ("C:/") or a share ("//server/share/"). QDir::cleanPath keeps a ".." that
    // climbs past a drive's root; Windows, like every file system, stays at the root.
    qsizetype rootLength = 2;
    if (text.startsWith(QLatin1String("//"))) {
        const qsizetype server = text.indexOf(QLatin1Char('/'), 2);
        const qsizetype share = server < 0 ? -1 : text.indexOf(QLatin1Char('/'), server + 1);
        rootLength = share < 0 ? text.size() : share;
    }
    QStringList parts;
    for (const QString& part : text.mid(rootLength).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (part != QLatin1String("."))
            parts.append(part);
    }
    return QDir::toNativeSeparators(text.left(rootLength) + QLatin1Char('/') + parts.join(QLatin1Char('/')));
}

} // namespace pathsyntax
