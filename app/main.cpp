#include "app/Application.h"
#include "app/FirstPaint.h"
#include "app/Program.h"
#include "app/WindowActivation.h"
#include "app/WindowImages.h"
#include "app/platform/Console.h"
#include "app/platform/FontConfiguration.h"
#include "common/AppPaths.h"
#include "common/Gettext.h"
#include "common/QtCatalogue.h"
#include "control/ControlServer.h"
#include "control/Instance.h"
#include "settings/options/FileChooser.h"
#include "settings/options/OptionsForm.h"
#include "sound/SdlAudio.h"

#include <QIcon>
#include <QScopeGuard>

#include <memory>

#include <cstdio>
#include <cstdlib>

namespace {

void setWindowIcon()
{
    QApplication::setWindowIcon(programIcon());
}

// The first Brevimo of the session, or one without a control channel: the window, and the command
// of its own command line once the window shows. claim tells whether this process owns the instance.
int runProgram(int argc, char** argv, const control::Command& command, control::Claim claim)
{
    TApplication app(argc, argv);
    const auto closeControl = qScopeGuard(control::closeControl);
    initAppPaths(QCoreApplication::applicationFilePath());
    gnugettext::textdomain(AppName);
    installQtCatalogue(gnugettext::language());

    QApplication::setApplicationDisplayName(gnugettext::gettext("Brevimo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.brevimo.Brevimo"));

    SdlAudio audio;
    // The tray waits for the window as audio does: asking the desktop whether it has one takes time.
    Program::Options options;
    options.tray = false;
    options.startAudio = false;
    Program program(audio, options);
    // What outside clients and later starts reach: every open window, the first one first.
    const auto handle = [](Timer& t) {
        const control::TimerHandle timer{t.number(), &t.controller, [&t] { t.window.raiseWindow(); }};
        return control::ControlServer::Timer{timer, [&t](const QString& token) { bringForward(t.window, token); }};
    };
    control::ControlServer server(
        program.QuickTaskList,
        [&program, handle] {
            QList<control::ControlServer::Timer> timers;
            for (Timer* t : program.timers())
                timers << handle(*t);
            return timers;
        },
        [&program, handle](const QString& name) { return handle(program.newTimer(name)); });
    program.onTimersChanged([&server] { server.timersChanged(); });
    // The settings are loaded now: a task that does not exist starts nothing, and no window shows.
    if (command.action == control::Command::Action::StartTask && server.findTask(command.task) < 0) {
        control::printError(control::unknownTaskProblem(command.task).message());
        return 2;
    }

    FileDialogChooser files;
    std::unique_ptr<TOptionsForm> OptionsForm;
    program.window().show();
    // The window shows first. Once it is on the screen, the options dialog is made, the icon is
    // decoded, later starts are served (until then they wait), the tray icon shows, and the countdown
    // asked for or restored starts; the audio library and its codecs are loaded with the first
    // countdown, before its opening sound.
    afterFirstPaint(program.window(), [&program, &server, &files, &OptionsForm, command, claim] {
        // Nothing can open the options dialog before the window shows: it is made then.
        OptionsForm = std::make_unique<TOptionsForm>(program.tasks(), files, &program.window());
        program.tasks().setOptionsForm(OptionsForm.get());
        setWindowIcon();
        if (claim == control::Claim::Owned)
            server.serve();
        program.desktop().showTray();
        // A command's countdown replaces whatever the last run left.
        if (command.action == control::Command::Action::Show)
            program.restoreState();
        else
            program.keepState();
        server.apply(command);
        program.startAudioWhenNeeded();
    });
    return app.exec();
}

// Ends a run that opened no window, once it has done and printed what it had to. The bus library's
// thread outlives the application object and may still handle the bus's farewell to the closed
// connection while the process tears its statics down, which Qt reports on stderr; such a run has
// nothing left to save, so it leaves at once.
[[noreturn]] void leaveWith(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

int main(int argc, char** argv)
{
    attachParentConsole();
    const control::ParsedCommandLine parsed = control::parseCommandLine(control::argumentList(argc, argv));
    // Whatever opens no window runs without a GUI, so that it works without a display and a second
    // start hands its command over before any window system is touched.
    if (!parsed.problem.isEmpty() || !parsed.command.wantsWindow())
        leaveWith(control::runWithoutWindow(argc, argv, parsed));
    // Read while the instance is claimed: a start that hands its command over does not wait for it.
    startReadingFontConfiguration();
    // A first start owns the session's instance from here on (on Linux, the name on the program's one
    // session-bus connection).
    const control::Claim claim = control::claimInstance();
    if (claim == control::Claim::Taken)
        leaveWith(control::runWithoutWindow(argc, argv, parsed));
    return runProgram(argc, argv, parsed.command, claim);
}
