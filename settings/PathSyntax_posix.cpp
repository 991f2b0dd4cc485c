#include "settings/PathSyntax.h"

#include <QDir>

namespace pathsyntax {

bool endsDirectoryPart(QChar c)
{
    return c == QLatin1Char('/');
}

bool hasDrivePart(const QString& path)
{
    return path.startsWith(QLatin1Char('/'));
}

QString expand(const QString& path, const QString& base)
{
    const QString absolute = hasDrivePart(path) ? path : base + QLatin1Char('/') + path;
    return QDir::cleanPath(absolute);
}

} // namespace pathsyntax
