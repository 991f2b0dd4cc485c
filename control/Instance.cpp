#include "control/Instance.h"

#include "common/AppPaths.h"
#include "common/Gettext.h"
#include "common/QtCatalogue.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <cstdio>

using gnugettext::N_;

namespace control {

void printError(const QString& message)
{
    // The program's own name, as Qt reads it from the command line that started it.
    const QString name = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    printLine(stderr, (name.isEmpty() ? QStringLiteral("brevimo") : name) + QStringLiteral(": ") + message);
}

int runWithoutWindow(int argc, char** argv, const AppPaths& paths)
{
    QCoreApplication app(argc, argv);
    // Qt's own words in the help ("Usage:", "Options:") and in its reasons for refusing a command line
    // speak the program's language too.
    installQtCatalogue(gnugettext::language());
    // The command line was first read before Qt's catalogue was installed: it is read again, so that
    // Qt's part of a problem is translated.
    const ParsedCommandLine parsed = parseCommandLine(QCoreApplication::arguments());

    const Command& command = parsed.command;
    if (!parsed.problem.isEmpty()) {
        printError(parsed.problem.message());
        return 2;
    }
    if (command.action == Command::Action::Help) {
        printLine(stdout, helpText().trimmed());
        return 0;
    }
    if (command.action == Command::Action::Version) {
        printLine(stdout, QStringLiteral("%1 %2").arg(paths.AppName, QStringLiteral(BREVIMO_VERSION)));
        return 0;
    }
    // Closed while the application lives: left to the end of the process, the bus's thread may still
    // read a message after Qt's type registry is gone, and warn on stderr where only our line belongs.
    const auto close = qScopeGuard(closeControl);
    if (instanceRunning())
        return handOver(command, QCoreApplication::arguments());
    // Nothing runs: nothing counts down.
    if (command.action == Command::Action::Status && command.timer <= 0) {
        printLine(stdout, QStringLiteral("idle 0"));
        return 0;
    }
    if (command.action == Command::Action::List)
        return 0;
    printError(gnugettext::gettext(N_("No Brevimo is running")));
    return 1;
}

} // namespace control
