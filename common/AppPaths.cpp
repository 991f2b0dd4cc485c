/*
 * Splits one executable path into three globals that stay empty until something sets them.
 */
#include "common/AppPaths.h"

#include <QDir>
#include <QFileInfo>

QString AppPath;
QString AppFileName;
QString AppName;

void initAppPaths(const QString& executablePath)
{
    QFileInfo info(executablePath);
    const QString real = info.canonicalFilePath();
    // canonicalFilePath() is empty when the file does not exist; the path as given is then used.
    if (!real.isEmpty())
        info = QFileInfo(real);
    AppPath = QDir::toNativeSeparators(info.absolutePath());
    if (!AppPath.endsWith(QDir::separator()))
        AppPath += QDir::separator();
    AppFileName = info.fileName();
    const qsizetype dot = AppFileName.lastIndexOf(QLatin1Char('.'));
    AppName = dot > 0 ? AppFileName.left(dot) : AppFileName;
}
