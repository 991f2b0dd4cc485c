#include "system/CommandLauncher.h"

#include "common/Gettext.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString launchDetached(const QStringList& words, const QString& folder)
{
    const QString program = words.value(0);
    if (program.isEmpty())
        return gnugettext::gettext("there is no such program");
    // Looked for here as the process start would, so that the usual failures are said in the user's
    // language rather than in the system call's.
    const bool inFolder = QDir::fromNativeSeparators(program).contains(QLatin1Char('/'));
    const QString found = inFolder ? QDir(folder).absoluteFilePath(program) : QStandardPaths::findExecutable(program);
    const QFileInfo info(found);
    if (found.isEmpty() || !info.exists())
        return gnugettext::gettext("there is no such program");
    if (info.isDir() || !info.isExecutable())
        return gnugettext::gettext("it is not a program that can be run");

    QProcess process;
    process.setProgram(found);
    process.setArguments(words.mid(1));
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached())
        return process.errorString();
    return QString();
}
